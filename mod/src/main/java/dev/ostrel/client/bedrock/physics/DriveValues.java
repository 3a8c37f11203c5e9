package dev.ostrel.client.bedrock.physics;

import java.util.Arrays;

/** A drive that answers from stored values, filled by hand or by measuring the wearer. */
abstract class DriveValues implements PhysicsDrive {
    double forward;
    double lateral;
    double vertical;
    double bodyYaw;
    double headYaw;
    double headPitch;
    double groundSpeed;
    final double[] events = new double[PhysicsEvent.values().length];

    void clearValues() {
        forward = lateral = vertical = bodyYaw = headYaw = headPitch = groundSpeed = 0;
        Arrays.fill(events, 0);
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
