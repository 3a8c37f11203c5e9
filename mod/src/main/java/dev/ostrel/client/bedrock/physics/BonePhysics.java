package dev.ostrel.client.bedrock.physics;

import dev.ostrel.client.bedrock.geometry.BonePose;
import dev.ostrel.client.bedrock.geometry.GeometryBone;
import dev.ostrel.client.bedrock.geometry.GeometryConvention;
import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangScope;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The physics of one model instance: one simulation per entry, stepped once per tick from the
 * wearer's motion and added on top of the animated poses when a frame is drawn.
 */
public final class BonePhysics {
    public static final double ACCEL_GAIN = 4.0;
    public static final double BODY_YAW_GAIN = 0.5;
    public static final double YAW_ROLL_SHARE = 0.35;
    public static final double HEAD_GAIN = 0.35;
    private static final int[] BITS = {PhysicsBlock.AXIS_X, PhysicsBlock.AXIS_Y, PhysicsBlock.AXIS_Z};

    private final PhysicsBlock block;
    private final MolangScope scope;
    private final List<Sim> sims;
    private final double[] drive = new double[3];
    private final double[] constants = new double[8];
    private boolean ticked;
    private String state;

    private BonePhysics(PhysicsBlock block, MolangScope scope, List<Sim> sims) {
        this.block = block;
        this.scope = scope;
        this.sims = sims;
    }

    /** Null for an absent or empty block; otherwise the bound simulations. */
    public static BonePhysics bind(PhysicsBlock block, GeometryModel model, MolangScope scope) {
        if (block == null || block.isEmpty()) {
            return null;
        }
        List<Sim> sims = new ArrayList<>();
        for (PhysicsBlock.Entry e : block.entries()) {
            List<GeometryBone> bones = new ArrayList<>();
            for (String name : e.bones()) {
                bones.add(model.find(name).orElseThrow(() -> new PhysicsParseException("physics." + e.name()
                        + ": the geometry has no bone \"" + name + "\"")));
            }
            switch (e.kind()) {
                case SPRING -> sims.add(new SpringSim(e, bones.get(0)));
                case CHAIN -> {
                    for (int i = 1; i < bones.size(); i++) {
                        if (bones.get(i).parent() != bones.get(i - 1)) {
                            throw new PhysicsParseException("physics." + e.name() + ": link \"" + bones.get(i).name()
                                    + "\" must be a child of \"" + bones.get(i - 1).name() + "\" \u2014 a chain is a "
                                    + "parent-to-child run, and the bone hierarchy is what makes the lag compose");
                        }
                    }
                    sims.add(new ChainSim(e, bones));
                }
                case CLOTH -> {
                    GeometryBone anchor = bones.get(0).parent();
                    for (GeometryBone b : bones) {
                        if (b.parent() != anchor) {
                            throw new PhysicsParseException("physics." + e.name() + ": cloth bone \"" + b.name()
                                    + "\" hangs off \"" + parentName(b) + "\", but the lattice is anchored to \""
                                    + parentName(bones.get(0)) + "\" \u2014 every point of one sheet must share a "
                                    + "parent, or the rest lattice is not one coordinate system");
                        }
                    }
                    double[] rest = new double[bones.size() * 3];
                    for (int i = 0; i < bones.size(); i++) {
                        float[] p = bones.get(i).pivot();
                        rest[i * 3] = p[0];
                        rest[i * 3 + 1] = GeometryConvention.MODEL_Y_ORIGIN - p[1];
                        rest[i * 3 + 2] = p[2];
                    }
                    sims.add(new ClothSim(e, bones, new ClothSolver(e.rows(), e.columns(), rest)));
                }
            }
        }
        return new BonePhysics(block, scope, sims);
    }

    private static String parentName(GeometryBone b) {
        return b.parent() == null ? "(root)" : b.parent().name();
    }

    public PhysicsBlock block() {
        return block;
    }

    public int size() {
        return sims.size();
    }

    public void setState(String name) {
        state = name;
    }

    public String state() {
        return state;
    }

    public boolean ticked() {
        return ticked;
    }

    public void reset() {
        for (Sim s : sims) {
            s.reset();
        }
        ticked = false;
    }

    private double value(MolangExpr base, MolangExpr override, double fallback) {
        MolangExpr e = override != null ? override : base;
        double v;
        if (e == null) {
            return fallback;
        }
        if (e.isConstant()) {
            v = e.constantValue();
        } else if (scope == null) {
            return fallback;
        } else {
            v = e.eval(scope);
        }
        return Double.isFinite(v) ? v : fallback;
    }

    /** The per-tick constants of an entry: stiffness, damping, gravity, mass, limit, drive scale, lag, wind. */
    private void constants(PhysicsBlock.Entry e, double[] out) {
        PhysicsBlock.Overrides o = e.overridesFor(state).orElse(null);
        boolean cloth = e.kind() == PhysicsBlock.Kind.CLOTH;
        out[0] = value(e.stiffness(), o == null ? null : o.stiffness(), cloth ? 0.5 : 0.3);
        out[1] = value(e.damping(), o == null ? null : o.damping(), cloth ? 0.85 : 0.8);
        out[2] = value(e.gravity(), o == null ? null : o.gravity(), 1);
        out[3] = value(e.mass(), o == null ? null : o.mass(), 1);
        out[4] = value(e.limitDeg(), o == null ? null : o.limitDeg(), 60);
        out[5] = value(e.driveScale(), o == null ? null : o.driveScale(), 1);
        out[6] = value(e.lagPerLink(), o == null ? null : o.lagPerLink(), 1);
        out[7] = value(e.wind(), o == null ? null : o.wind(), 0);
    }

    private void driveVector(PhysicsBlock.Entry e, PhysicsDrive d, double mass, double driveScale) {
        double m = mass > 0.001 ? mass : 0.001;
        double gain = driveScale / m;
        double yaw = d.bodyYawDelta();
        switch (e.drive()) {
            case PARENT_MOTION -> {
                drive[0] = -d.forwardAcceleration() * ACCEL_GAIN;
                drive[1] = -yaw * BODY_YAW_GAIN;
                drive[2] = -d.lateralAcceleration() * ACCEL_GAIN - yaw * BODY_YAW_GAIN * YAW_ROLL_SHARE;
            }
            case BODY_YAW -> {
                drive[0] = 0;
                drive[1] = -yaw * BODY_YAW_GAIN;
                drive[2] = -yaw * BODY_YAW_GAIN * YAW_ROLL_SHARE;
            }
            case HEAD -> {
                drive[0] = d.headPitchDelta() * HEAD_GAIN;
                drive[1] = -d.headYawDelta() * HEAD_GAIN;
                drive[2] = -d.headYawDelta() * HEAD_GAIN * YAW_ROLL_SHARE;
            }
            case NONE -> drive[0] = drive[1] = drive[2] = 0;
        }
        for (int a = 0; a < 3; a++) {
            drive[a] = e.hasAxis(BITS[a]) ? drive[a] * gain : 0;
        }
    }

    private double kick(PhysicsBlock.Entry e, PhysicsDrive d) {
        if (!e.hasImpulses()) {
            return 0;
        }
        double sum = 0;
        for (PhysicsEvent ev : PhysicsEvent.values()) {
            MolangExpr imp = e.impulse(ev);
            double strength = d.event(ev);
            if (imp != null && strength != 0 && Double.isFinite(strength)) {
                sum += value(imp, null, 0) * strength;
            }
        }
        return Double.isFinite(sum) ? sum : 0;
    }

    public void tick(PhysicsDrive d) {
        PhysicsDrive drv = d == null ? PhysicsDrive.NONE : d;
        double[] c = constants;
        for (Sim s : sims) {
            constants(s.entry, c);
            if (s instanceof ClothSim cloth) {
                PhysicsBlock.Entry e = cloth.entry;
                cloth.solver.tick(c[2], c[7], c[0], c[1], e.iterations(), drv.forwardAcceleration(),
                        drv.lateralAcceleration(), drv.verticalAcceleration(), e.capsule().orElse(null));
                continue;
            }
            double omegaSq = SpringSolver.omegaSquared(c[0], c[2], c[3]);
            double omega = Math.max(Math.sqrt(omegaSq), SpringSolver.MIN_OMEGA);
            driveVector(s.entry, drv, c[3], c[5]);
            double kick = kick(s.entry, drv);
            if (s instanceof SpringSim spring) {
                boolean first = true;
                for (int a = 0; a < 3; a++) {
                    if (!s.entry.hasAxis(BITS[a])) {
                        continue;
                    }
                    SpringSolver sp = spring.axes[a];
                    spring.previous[a] = sp.angle();
                    sp.configure(omega, c[1]);
                    if (first) {
                        sp.impulse(kick);
                        first = false;
                    }
                    sp.step(drive[a] / Math.max(omegaSq, 1e-8));
                    sp.clampTo(c[4]);
                }
            } else if (s instanceof ChainSim chain) {
                double[] compact = chain.compact;
                int k = 0;
                for (int a = 0; a < 3; a++) {
                    if (s.entry.hasAxis(BITS[a])) {
                        compact[k++] = drive[a];
                    }
                }
                chain.solver.push(compact);
                chain.solver.step(omega, omegaSq, c[1], c[6], c[4], kick);
            }
        }
        ticked = true;
    }

    /** Adds each simulation's interpolated result to its bones' poses; nothing before the first tick. */
    public void apply(float partialTick) {
        if (!ticked) {
            return;
        }
        double t = Math.max(0, Math.min(1, partialTick));
        for (Sim s : sims) {
            s.apply(t);
        }
    }

    /** The simulated angle of an entry's link on an axis bit (a spring has link 0); 0 when absent. */
    public double angle(int entry, int link, int axisBit) {
        if (entry < 0 || entry >= sims.size()) {
            return 0;
        }
        Sim s = sims.get(entry);
        int a = Integer.numberOfTrailingZeros(axisBit);
        if (a > 2 || !s.entry.hasAxis(axisBit)) {
            return 0;
        }
        if (s instanceof SpringSim spring) {
            return link == 0 ? spring.axes[a].angle() : 0;
        }
        if (s instanceof ChainSim chain && link >= 0 && link < chain.bones.size()) {
            return chain.solver.angle(link, compactIndex(s.entry, a));
        }
        return 0;
    }

    /** The cloth offset of a point on a component (0..2); 0 when absent. */
    public double offset(int entry, int point, int component) {
        if (entry < 0 || entry >= sims.size() || !(sims.get(entry) instanceof ClothSim cloth)) {
            return 0;
        }
        if (point < 0 || point >= cloth.bones.size() || component < 0 || component > 2) {
            return 0;
        }
        return cloth.solver.offset(point, component);
    }

    /** The cloth solver of an entry, or null. */
    public ClothSolver cloth(int entry) {
        return entry >= 0 && entry < sims.size() && sims.get(entry) instanceof ClothSim c ? c.solver : null;
    }

    private static int compactIndex(PhysicsBlock.Entry e, int axis) {
        int k = 0;
        for (int a = 0; a < axis; a++) {
            if (e.hasAxis(BITS[a])) {
                k++;
            }
        }
        return k;
    }

    private static void addRotation(BonePose p, int axis, float v) {
        switch (axis) {
            case 0 -> p.rotX += v;
            case 1 -> p.rotY += v;
            default -> p.rotZ += v;
        }
    }

    private abstract static class Sim {
        final PhysicsBlock.Entry entry;

        Sim(PhysicsBlock.Entry entry) {
            this.entry = entry;
        }

        abstract void apply(double t);

        abstract void reset();
    }

    private static final class SpringSim extends Sim {
        final GeometryBone bone;
        final SpringSolver[] axes = {new SpringSolver(), new SpringSolver(), new SpringSolver()};
        final double[] previous = new double[3];

        SpringSim(PhysicsBlock.Entry e, GeometryBone bone) {
            super(e);
            this.bone = bone;
        }

        @Override
        void apply(double t) {
            for (int a = 0; a < 3; a++) {
                if (entry.hasAxis(BITS[a])) {
                    addRotation(bone.pose(), a, (float) (previous[a] + (axes[a].angle() - previous[a]) * t));
                }
            }
        }

        @Override
        void reset() {
            for (SpringSolver s : axes) {
                s.reset();
            }
            Arrays.fill(previous, 0);
        }
    }

    private static final class ChainSim extends Sim {
        final List<GeometryBone> bones;
        final ChainSolver solver;
        final double[] compact;

        ChainSim(PhysicsBlock.Entry e, List<GeometryBone> bones) {
            super(e);
            this.bones = bones;
            this.solver = new ChainSolver(bones.size(), e.axisCount());
            this.compact = new double[e.axisCount()];
        }

        @Override
        void apply(double t) {
            for (int k = 0; k < bones.size(); k++) {
                int c = 0;
                for (int a = 0; a < 3; a++) {
                    if (!entry.hasAxis(BITS[a])) {
                        continue;
                    }
                    double prev = solver.previousAngle(k, c);
                    addRotation(bones.get(k).pose(), a, (float) (prev + (solver.angle(k, c) - prev) * t));
                    c++;
                }
            }
        }

        @Override
        void reset() {
            solver.reset();
        }
    }

    private static final class ClothSim extends Sim {
        final List<GeometryBone> bones;
        final ClothSolver solver;
        final double[] scratch = new double[3];

        ClothSim(PhysicsBlock.Entry e, List<GeometryBone> bones, ClothSolver solver) {
            super(e);
            this.bones = bones;
            this.solver = solver;
        }

        @Override
        void apply(double t) {
            double[] o = scratch;
            for (int i = 0; i < bones.size(); i++) {
                BonePose p = bones.get(i).pose();
                for (int k = 0; k < 3; k++) {
                    double prev = solver.previousOffset(i, k);
                    o[k] = prev + (solver.offset(i, k) - prev) * t;
                }
                p.addPosition((float) o[0], (float) o[1], (float) o[2]);
                if (entry.orient()) {
                    for (int k = 0; k < 3; k++) {
                        double prev = solver.previousRotation(i, k);
                        addRotation(p, k, (float) (prev + (solver.rotation(i, k) - prev) * t));
                    }
                }
            }
        }

        @Override
        void reset() {
            solver.reset();
        }
    }
}
