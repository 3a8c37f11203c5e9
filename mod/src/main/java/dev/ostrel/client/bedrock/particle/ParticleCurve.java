package dev.ostrel.client.bedrock.particle;

import dev.ostrel.client.molang.MolangScope;
import dev.ostrel.client.molang.MolangSymbols;

/**
 * A named curve of an effect, evaluated into a Molang variable. Keeps scratch state, so a curve
 * belongs to one effect and is evaluated by one thread at a time.
 */
public final class ParticleCurve {
    public enum Type { LINEAR, BEZIER, CATMULL_ROM, BEZIER_CHAIN }

    /** A bezier-chain stop. */
    public record ChainNode(double time, NumExpr leftValue, NumExpr rightValue, NumExpr leftSlope,
            NumExpr rightSlope) {}

    private final String name;
    private final Type type;
    private final NumExpr input;
    private final NumExpr horizontalRange;
    private final NumExpr[] nodes;
    private final ChainNode[] stops;
    private final double[] scratch;
    private MolangSymbols slotSymbols;
    private int slot = -1;

    public ParticleCurve(String name, Type type, NumExpr input, NumExpr horizontalRange, NumExpr[] nodes,
            ChainNode[] stops) {
        this.name = name;
        this.type = type;
        this.input = input;
        this.horizontalRange = horizontalRange;
        this.nodes = nodes;
        this.stops = stops;
        this.scratch = new double[nodes == null ? 0 : nodes.length];
    }

    public String name() {
        return name;
    }

    public Type type() {
        return type;
    }

    public NumExpr input() {
        return input;
    }

    public NumExpr horizontalRange() {
        return horizontalRange;
    }

    public int nodeCount() {
        return type == Type.BEZIER_CHAIN ? stops.length : nodes.length;
    }

    /** Evaluates the curve and stores the value in the scope's variable of the curve's name. */
    public double apply(MolangScope scope) {
        double v = evaluate(scope);
        if (slotSymbols != scope.symbols() || slot < 0) {
            slotSymbols = scope.symbols();
            slot = scope.slot(MolangSymbols.VARIABLE, name);
        }
        scope.set(MolangSymbols.VARIABLE, slot, v);
        return v;
    }

    public double evaluate(MolangScope scope) {
        double range = horizontalRange.eval(scope);
        double t = 0;
        if (range != 0 && !Double.isNaN(range)) {
            t = input.eval(scope) / range;
            if (Double.isNaN(t)) {
                t = 0;
            }
        }
        t = Math.max(0, Math.min(1, t));
        if (type == Type.BEZIER_CHAIN) {
            return chain(scope, t);
        }
        double[] k = scratch;
        for (int i = 0; i < k.length; i++) {
            k[i] = nodes[i].eval(scope);
        }
        int n = k.length;
        switch (type) {
            case LINEAR: {
                if (n == 1) {
                    return k[0];
                }
                double s = t * (n - 1);
                int i = (int) Math.floor(s);
                if (i >= n - 1) {
                    return k[n - 1];
                }
                return k[i] + (k[i + 1] - k[i]) * (s - i);
            }
            case BEZIER: {
                double u = 1 - t;
                return u * u * u * k[0] + 3 * u * u * t * k[1] + 3 * u * t * t * k[2] + t * t * t * k[3];
            }
            default: {
                int segments = n - 3;
                double s = t * segments;
                int i = Math.max(0, Math.min(segments - 1, (int) Math.floor(s)));
                double f = s - i;
                double p0 = k[i];
                double p1 = k[i + 1];
                double p2 = k[i + 2];
                double p3 = k[i + 3];
                return 0.5 * (2 * p1 + (-p0 + p2) * f + (2 * p0 - 5 * p1 + 4 * p2 - p3) * f * f
                        + (-p0 + 3 * p1 - 3 * p2 + p3) * f * f * f);
            }
        }
    }

    private double chain(MolangScope scope, double t) {
        int n = stops.length;
        if (n == 1) {
            return stops[0].rightValue().eval(scope);
        }
        if (t <= stops[0].time()) {
            return stops[0].rightValue().eval(scope);
        }
        if (t >= stops[n - 1].time()) {
            return stops[n - 1].leftValue().eval(scope);
        }
        int i = 0;
        while (i < n - 2 && !(stops[i].time() <= t && t < stops[i + 1].time())) {
            i++;
        }
        double h = stops[i + 1].time() - stops[i].time();
        if (h <= 0) {
            return stops[i].rightValue().eval(scope);
        }
        double s = (t - stops[i].time()) / h;
        double p0 = stops[i].rightValue().eval(scope);
        double p1 = stops[i + 1].leftValue().eval(scope);
        double m0 = stops[i].rightSlope().eval(scope) * h;
        double m1 = stops[i + 1].leftSlope().eval(scope) * h;
        double s2 = s * s;
        double s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1 + (s3 - s2) * m1;
    }
}
