package dev.ostrel.client.bedrock.physics;

/**
 * Passes on turning, ground speed and hits of its source but no accelerations and no land, jump or
 * step: cosmetics swing with turns and hits, not with every stride.
 */
public final class LocomotionFreeDrive implements PhysicsDrive {
    private final PhysicsDrive source;

    private LocomotionFreeDrive(PhysicsDrive source) {
        this.source = source;
    }

    public static LocomotionFreeDrive of(PhysicsDrive source) {
        return source == null ? null : new LocomotionFreeDrive(source);
    }

    public static boolean isLocomotion(PhysicsEvent e) {
        return e == PhysicsEvent.STEP || e == PhysicsEvent.JUMP || e == PhysicsEvent.LAND;
    }

    @Override
    public double bodyYawDelta() {
        return source.bodyYawDelta();
    }

    @Override
    public double headYawDelta() {
        return source.headYawDelta();
    }

    @Override
    public double headPitchDelta() {
        return source.headPitchDelta();
    }

    @Override
    public double groundSpeed() {
        return source.groundSpeed();
    }

    @Override
    public double event(PhysicsEvent e) {
        return isLocomotion(e) ? 0 : source.event(e);
    }
}
