package dev.ostrel.client.bedrock.particle;

import dev.ostrel.client.molang.MolangScope;

/** A fixed-length vector of {@link NumExpr}. */
public final class NumVec {
    private final NumExpr[] parts;

    public NumVec(NumExpr... parts) {
        this.parts = parts.clone();
    }

    public static NumVec of(double... values) {
        NumExpr[] p = new NumExpr[values.length];
        for (int i = 0; i < p.length; i++) {
            p[i] = NumExpr.of(values[i]);
        }
        return new NumVec(p);
    }

    public int size() {
        return parts.length;
    }

    public NumExpr get(int i) {
        return parts[i];
    }

    public boolean isConstant() {
        for (NumExpr p : parts) {
            if (!p.isConstant()) {
                return false;
            }
        }
        return true;
    }

    public double eval(MolangScope scope, int i) {
        return parts[i].eval(scope);
    }

    public void eval(MolangScope scope, double[] out) {
        for (int i = 0; i < parts.length; i++) {
            out[i] = parts[i].eval(scope);
        }
    }
}
