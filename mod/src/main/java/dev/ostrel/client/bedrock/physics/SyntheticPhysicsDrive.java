package dev.ostrel.client.bedrock.physics;

/** A drive whose every value is set by hand (tests, previews). */
public final class SyntheticPhysicsDrive extends DriveValues {
    public SyntheticPhysicsDrive forward(double v) {
        forward = v;
        return this;
    }

    public SyntheticPhysicsDrive lateral(double v) {
        lateral = v;
        return this;
    }

    public SyntheticPhysicsDrive vertical(double v) {
        vertical = v;
        return this;
    }

    public SyntheticPhysicsDrive bodyYaw(double v) {
        bodyYaw = v;
        return this;
    }

    public SyntheticPhysicsDrive headYaw(double v) {
        headYaw = v;
        return this;
    }

    public SyntheticPhysicsDrive headPitch(double v) {
        headPitch = v;
        return this;
    }

    public SyntheticPhysicsDrive groundSpeed(double v) {
        groundSpeed = v;
        return this;
    }

    public SyntheticPhysicsDrive event(PhysicsEvent e, double strength) {
        events[e.ordinal()] = Double.isFinite(strength) ? strength : 0;
        return this;
    }

    public SyntheticPhysicsDrive land(double s) {
        return event(PhysicsEvent.LAND, s);
    }

    public SyntheticPhysicsDrive hit(double s) {
        return event(PhysicsEvent.HIT, s);
    }

    public SyntheticPhysicsDrive jump(double s) {
        return event(PhysicsEvent.JUMP, s);
    }

    public SyntheticPhysicsDrive step(double s) {
        return event(PhysicsEvent.STEP, s);
    }

    public SyntheticPhysicsDrive clear() {
        clearValues();
        return this;
    }
}
