package dev.ostrel.client.bedrock.physics;

import dev.ostrel.client.molang.MolangQueryResolver;
import dev.ostrel.client.molang.MolangScope;
import java.util.Arrays;

/**
 * Measures a player once per tick from the avatar's queries: velocity changes, turns, and the land,
 * jump, hit and step events.
 */
public final class AvatarPhysicsDrive extends DriveValues {
    public static final double WALK_SPEED = 4.317;
    private static final double SPRINT_SPAN = 1.295;

    private final MolangScope context;
    private final int qForward;
    private final int qLateral;
    private final int qVertical;
    private final int qHeadYaw;
    private final int qBodyYaw;
    private final int qHeadPitch;
    private final int qGroundSpeed;
    private final int qOnGround;
    private final int qLastDamaged;
    private boolean sampled;
    private double lastForward;
    private double lastLateral;
    private double lastVertical;
    private double lastRelYaw;
    private double lastPitch;
    private double lastBodyYaw;
    private boolean lastOnGround;
    private double lastDamaged = 9999;
    private double walked;

    /** The scope whose query resolver answers the wearer's queries. */
    public AvatarPhysicsDrive(MolangScope context) {
        this.context = context;
        qForward = context.querySlot("local_z_velocity");
        qLateral = context.querySlot("local_x_velocity");
        qVertical = context.querySlot("local_y_velocity");
        qHeadYaw = context.querySlot("head_y_rotation");
        qBodyYaw = context.querySlot("body_y_rotation");
        qHeadPitch = context.querySlot("head_x_rotation");
        qGroundSpeed = context.querySlot("ground_speed");
        qOnGround = context.querySlot("is_on_ground");
        qLastDamaged = context.querySlot("last_damaged");
    }

    public MolangScope context() {
        return context;
    }

    private double q(int slot) {
        MolangQueryResolver r = context.queryResolver();
        double v = r.knows(slot) ? r.query(slot) : 0;
        return Double.isFinite(v) ? v : 0;
    }

    /** The IEEE remainder of d by 360 (-180..180, -180 given as 180); non-finite gives 0. */
    static double shortestAngle(double d) {
        if (!Double.isFinite(d)) {
            return 0;
        }
        double r = Math.IEEEremainder(d, 360);
        return r == -180 ? 180 : r;
    }

    public void sample() {
        double f = q(qForward);
        double l = q(qLateral);
        double v = q(qVertical);
        double body = q(qBodyYaw);
        double relYaw = q(qHeadYaw) - body;
        double pitch = q(qHeadPitch);
        groundSpeed = q(qGroundSpeed);
        boolean onGround = q(qOnGround) != 0;
        double damaged = q(qLastDamaged);
        Arrays.fill(events, 0);
        if (!sampled) {
            sampled = true;
            forward = lateral = vertical = headYaw = headPitch = bodyYaw = 0;
            lastDamaged = damaged;
        } else {
            forward = f - lastForward;
            lateral = l - lastLateral;
            vertical = v - lastVertical;
            headYaw = shortestAngle(relYaw - lastRelYaw);
            headPitch = pitch - lastPitch;
            bodyYaw = shortestAngle(body - lastBodyYaw);
            if (onGround && !lastOnGround) {
                double fall = -Math.min(lastVertical, v);
                if (fall >= PhysicsEvent.LAND_THRESHOLD) {
                    events[PhysicsEvent.LAND.ordinal()] = fall;
                }
            }
            if (!onGround && lastOnGround && v >= PhysicsEvent.JUMP_THRESHOLD) {
                events[PhysicsEvent.JUMP.ordinal()] = v;
            }
            if (damaged < lastDamaged - 1e-6) {
                events[PhysicsEvent.HIT.ordinal()] = 1;
            }
            lastDamaged = damaged;
            if (onGround) {
                walked += groundSpeed * 0.05;
                if (walked >= PhysicsEvent.STEP_DISTANCE) {
                    walked %= PhysicsEvent.STEP_DISTANCE;
                    double over = Math.max(0, Math.min(1, (groundSpeed - WALK_SPEED) / SPRINT_SPAN));
                    events[PhysicsEvent.STEP.ordinal()] = 1 - 0.5 * over;
                }
            } else {
                walked = 0;
            }
        }
        lastForward = f;
        lastLateral = l;
        lastVertical = v;
        lastRelYaw = relYaw;
        lastPitch = pitch;
        lastBodyYaw = body;
        lastOnGround = onGround;
    }
}
