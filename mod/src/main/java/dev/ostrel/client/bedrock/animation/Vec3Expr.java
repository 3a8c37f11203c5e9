package dev.ostrel.client.bedrock.animation;

import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangScope;

/** Three axes, each a constant (stored as a float) or a Molang expression. */
public final class Vec3Expr {
    private final float[] constants = new float[3];
    private final MolangExpr[] exprs = new MolangExpr[3];

    public Vec3Expr(MolangExpr x, MolangExpr y, MolangExpr z) {
        MolangExpr[] in = {x, y, z};
        for (int i = 0; i < 3; i++) {
            if (in[i].isConstant()) {
                constants[i] = (float) in[i].constantValue();
            } else {
                exprs[i] = in[i];
            }
        }
    }

    public static Vec3Expr of(float x, float y, float z) {
        return new Vec3Expr(MolangExpr.constant(x), MolangExpr.constant(y), MolangExpr.constant(z));
    }

    public boolean isConstant() {
        return exprs[0] == null && exprs[1] == null && exprs[2] == null;
    }

    public void eval(MolangScope scope, float[] out) {
        for (int i = 0; i < 3; i++) {
            out[i] = exprs[i] == null ? constants[i] : (float) exprs[i].eval(scope);
        }
    }

    float axis(MolangScope scope, int i) {
        return exprs[i] == null ? constants[i] : (float) exprs[i].eval(scope);
    }
}
