package dev.ostrel.client.molang;

/** A compiled expression: its source and its root node, evaluated against a scope. */
public final class MolangExpr {
    public static final MolangExpr ZERO = new MolangExpr("0", MolangNodes.Constant.ZERO);

    private final String source;
    private final MolangNodes.Node root;

    MolangExpr(String source, MolangNodes.Node root) {
        this.source = source;
        this.root = root;
    }

    public static MolangExpr constant(double d) {
        if (d == 0 && !Double.isNaN(d)) {
            return ZERO;
        }
        return new MolangExpr(Double.toString(d), MolangNodes.Constant.of(d));
    }

    public double eval(MolangScope scope) {
        scope.begin();
        double v = root.eval(scope);
        if (scope.returning) {
            v = scope.returnValue;
            scope.returning = false;
        }
        return v;
    }

    public boolean isConstant() {
        return root.isConstant();
    }

    public double constantValue() {
        return root.constantValue();
    }

    public String source() {
        return source;
    }

    MolangNodes.Node root() {
        return root;
    }

    @Override
    public String toString() {
        return source;
    }
}
