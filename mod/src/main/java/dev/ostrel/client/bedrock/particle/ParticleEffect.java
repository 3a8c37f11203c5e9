package dev.ostrel.client.bedrock.particle;

import dev.ostrel.client.molang.MolangExpr;
import java.util.List;

/** A compiled particle effect; each part is null unless its component was given. */
public record ParticleEffect(String source, String formatVersion, String identifier, String texture,
        Material material, Rate rate, Lifetime lifetime, Shape shape, LocalSpace localSpace,
        Initialization initialization, ParticleLifetime particleLifetime, InitialSpeed initialSpeed,
        InitialSpin initialSpin, Motion motion, Billboard billboard, Tinting tinting, boolean lighting,
        KillPlane killPlane, List<ParticleCurve> curves) {

    public enum Material { PARTICLES_ALPHA, PARTICLES_BLEND, PARTICLES_OPAQUE, PARTICLES_ADD }

    public enum RateMode { NONE, STEADY, INSTANT }

    public enum LifetimeMode { ONCE, LOOPING, EXPRESSION }

    public enum ShapeType { POINT, SPHERE, BOX, DISC, ENTITY_AABB }

    public enum DirectionMode { OUTWARDS, INWARDS, VECTOR }

    public enum MotionMode { NONE, DYNAMIC, PARAMETRIC }

    public enum FacingMode {
        ROTATE_XYZ, ROTATE_Y, LOOKAT_XYZ, LOOKAT_Y, DIRECTION_X, DIRECTION_Y, DIRECTION_Z, EMITTER_TRANSFORM_XY,
        EMITTER_TRANSFORM_XZ, EMITTER_TRANSFORM_YZ
    }

    /** Steady: spawn rate and max particles; instant: number of particles and an optional max. */
    public record Rate(RateMode mode, NumExpr spawnRate, NumExpr maxParticles, NumExpr numParticles) {}

    public record Lifetime(LifetimeMode mode, NumExpr activeTime, NumExpr sleepTime, NumExpr activation,
            NumExpr expiration) {}

    public record Shape(ShapeType type, NumVec offset, NumExpr radius, NumVec halfDimensions,
            DirectionMode direction, NumVec directionVector, boolean surfaceOnly, NumVec planeNormal) {}

    public record LocalSpace(boolean position, boolean rotation, boolean velocity) {
        public static final LocalSpace NONE = new LocalSpace(false, false, false);
    }

    public record Initialization(MolangExpr creation, MolangExpr perUpdate) {}

    public record ParticleLifetime(NumExpr maxLifetime, MolangExpr expiration) {}

    /** Exactly one of scalar (along the shape's direction) and vector is set. */
    public record InitialSpeed(NumExpr scalar, NumVec vector) {}

    public record InitialSpin(NumExpr rotation, NumExpr rotationRate) {}

    public record Motion(MotionMode mode, NumVec linearAcceleration, NumExpr linearDrag, NumExpr rotationAcceleration,
            NumExpr rotationDrag, NumVec relativePosition, NumVec direction, NumExpr rotation) {}

    public record Billboard(NumVec size, FacingMode facing, double textureWidth, double textureHeight, NumVec uv,
            NumVec uvSize, Flipbook flipbook) {}

    public record Flipbook(NumVec baseUv, NumVec sizeUv, NumVec stepUv, NumExpr framesPerSecond, NumExpr maxFrame,
            boolean stretchToLifetime, boolean loop) {}

    /** A constant colour (r, g, b, a) or a gradient. */
    public record Tinting(NumVec color, Gradient gradient) {}

    public record Gradient(NumExpr interpolant, double[] stops, NumVec[] colors) {}

    public record KillPlane(double a, double b, double c, double d) {}

    /** An estimate of the pool size an emitter of this effect needs. */
    public int maxParticlesHint() {
        if (rate != null && rate.maxParticles() != null) {
            NumExpr m = rate.maxParticles();
            return m.isConstant() ? Math.max(1, (int) Math.ceil(m.constantValue())) : 1000;
        }
        if (rate != null && rate.numParticles() != null && rate.numParticles().isConstant()) {
            return Math.max(1, (int) Math.ceil(rate.numParticles().constantValue()));
        }
        return 64;
    }
}
