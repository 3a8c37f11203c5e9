package dev.ostrel.client.bedrock.particle;

import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangScope;

/** A number of an effect: a constant, or a Molang expression that is not constant. */
public final class NumExpr {
    public static final NumExpr ZERO = new NumExpr(0, null);
    public static final NumExpr ONE = new NumExpr(1, null);

    private final double constant;
    private final MolangExpr expr;

    private NumExpr(double constant, MolangExpr expr) {
        this.constant = constant;
        this.expr = expr;
    }

    public static NumExpr of(double value) {
        return value == 0 ? ZERO : value == 1 ? ONE : new NumExpr(value, null);
    }

    public static NumExpr of(MolangExpr e) {
        return e.isConstant() ? of(e.constantValue()) : new NumExpr(0, e);
    }

    public boolean isConstant() {
        return expr == null;
    }

    public double constantValue() {
        return constant;
    }

    public double eval(MolangScope scope) {
        return expr == null ? constant : expr.eval(scope);
    }

    /** The floor of the value; NaN reads as 0. */
    public int evalInt(MolangScope scope) {
        double v = eval(scope);
        return Double.isNaN(v) ? 0 : (int) Math.floor(v);
    }

    @Override
    public String toString() {
        return expr == null ? Double.toString(constant) : expr.source();
    }
}
