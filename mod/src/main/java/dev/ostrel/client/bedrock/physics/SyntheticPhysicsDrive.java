package dev.ostrel.client.bedrock.physics;

import java.util.Arrays;

/** A drive whose every value is set by hand (tests, previews). */
public final class SyntheticPhysicsDrive implements PhysicsDrive {
    private double forward;
    private double lateral;
    private double vertical;
    private double bodyYaw;
    private double headYaw;
    private double headPitch;
    private double groundSpeed;
    private final double[] events = new double[PhysicsEvent.values().length];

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
        forward = lateral = vertical = bodyYaw = headYaw = headPitch = groundSpeed = 0;
        Arrays.fill(events, 0);
        return this;
    }

    @Override
    public double forwardAcceleration() {
        return forward;
    }

    @Override
    public double lateralAcceleration() {
        return lateral;
    }

    @Override
    public double verticalAcceleration() {
        return vertical;
    }

    @Override
    public double bodyYawDelta() {
        return bodyYaw;
    }

    @Override
    public double headYawDelta() {
        return headYaw;
    }

    @Override
    public double headPitchDelta() {
        return headPitch;
    }

    @Override
    public double groundSpeed() {
        return groundSpeed;
    }

    @Override
    public double event(PhysicsEvent e) {
        return events[e.ordinal()];
    }
}
