package dev.ostrel.client.cosmetics.data;

import dev.ostrel.client.molang.MolangScope;

/**
 * A companion's behaviour, one step per client tick: keeps station behind the wearer, runs when far
 * behind, teleports when very far, walks on the ground or floats, strolls and sleeps while the
 * wearer idles, and publishes what it does as Molang variables.
 */
public final class CompanionBrain {
    public static final double RUN_GAIN = 2.6;
    public static final double GRAVITY = 0.08;
    public static final double OWNER_EYE = 1.62;
    public static final double MOVING = 0.04;
    public static final double WANDER_LEG_SECONDS = 3;
    public static final double WANDER_GAIN = 0.5;
    public static final double SLEEP_GAIN = 0.35;
    public static final double SNAP_DISTANCE = 8;
    public static final double AVATAR_SCALE = 0.9375;
    static final double PHI = 0.618033988749895;
    static final double PHI2 = 0.754877666246693;

    /** The top of the ground under a point, or minus infinity for none. */
    public interface GroundSampler {
        double surfaceUnder(double x, double y, double z, double step);

        GroundSampler NONE = (x, y, z, step) -> Double.NEGATIVE_INFINITY;
    }

    private final CompanionDefinition definition;
    private final String pieceId;
    private final double idPhase;
    private GroundSampler ground = GroundSampler.NONE;
    private double x;
    private double y;
    private double z;
    private double px;
    private double py;
    private double pz;
    private boolean placed;
    private long ticks;
    private boolean clockDriven;
    private double fall;
    private double carryX;
    private double carryZ;
    private boolean onGround;
    private double ownerX = Double.NaN;
    private double ownerY;
    private double ownerZ;
    private double ownerYaw;
    private double distance;
    private double speed;
    private double lookYaw;
    private double lookPitch;
    private int state = -1;
    private int previousState = -1;
    private double idle;
    private boolean wandering;
    private boolean sleeping;
    private boolean restPlaced;
    private double restX;
    private double restY;
    private double restZ;

    public CompanionBrain(CompanionDefinition definition, String pieceId) {
        this.definition = definition;
        this.pieceId = pieceId;
        int h = pieceId.hashCode();
        double v = Math.abs((double) h) * PHI;
        this.idPhase = v - Math.floor(v);
    }

    public void setGround(GroundSampler sampler) {
        ground = sampler == null ? GroundSampler.NONE : sampler;
    }

    public void setClock(long avatarTicks) {
        ticks = avatarTicks;
        clockDriven = true;
    }

    public double[] follow() {
        return new double[] {x, y, z};
    }

    public boolean placed() {
        return placed;
    }

    public boolean onGround() {
        return onGround;
    }

    public double fallSpeed() {
        return fall;
    }

    public double distance() {
        return distance;
    }

    public boolean sleeping() {
        return sleeping;
    }

    public boolean wandering() {
        return wandering;
    }

    public int stateIndex() {
        return state;
    }

    public String stateName() {
        return state < 0 ? "" : definition.states.get(state).name();
    }

    public boolean stateChanged() {
        return state != previousState;
    }

    static double frac(double v) {
        return v - Math.floor(v);
    }

    /** The station point behind and beside the wearer. */
    double[] station(double ox, double oy, double oz, double yawDeg) {
        double yaw = Math.toRadians(yawDeg);
        double fx = -Math.sin(yaw);
        double fz = Math.cos(yaw);
        double rx = -Math.cos(yaw);
        double rz = -Math.sin(yaw);
        return new double[] {ox - fx * definition.followDistance + rx * definition.sideOffset, oy + definition.height,
            oz - fz * definition.followDistance + rz * definition.sideOffset};
    }

    public void tick(double ox, double oy, double oz, float ownerYawDeg, MolangScope scope) {
        ownerX = ox;
        ownerY = oy;
        ownerZ = oz;
        ownerYaw = ownerYawDeg;
        double bx = x;
        double by = y;
        double bz = z;
        boolean wasPlaced = placed;
        double[] st = station(ox, oy, oz, ownerYawDeg);
        distance = placed ? Math.hypot(st[0] - x, st[2] - z) : 0;
        double afk = scope == null ? 0 : scope.context("afk_timer");
        idle = Double.isFinite(afk) && afk > 0 ? afk : 0;
        double[] target = st;
        double lag;
        sleeping = definition.sleep != null && idle >= definition.sleep.afterSeconds();
        CompanionDefinition.Idle stroll = null;
        if (!sleeping) {
            if (definition.wanderFar != null && idle >= definition.wanderFar.afterSeconds()) {
                stroll = definition.wanderFar;
            } else if (definition.wander != null && idle >= definition.wander.afterSeconds()) {
                stroll = definition.wander;
            }
        }
        wandering = stroll != null;
        if (sleeping) {
            double reach = definition.sleep.size() + 2;
            if (!restPlaced || Math.hypot(ox - restX, oz - restZ) > reach) {
                double dx = st[0] - ox;
                double dz = st[2] - oz;
                double len = Math.hypot(dx, dz);
                if (len < 1e-9) {
                    dx = 0;
                    dz = -1;
                    len = 1;
                }
                restX = ox + dx / len * definition.sleep.size();
                restZ = oz + dz / len * definition.sleep.size();
                restY = st[1];
                restPlaced = true;
            }
            target = new double[] {restX, restY, restZ};
            lag = Math.max(0.01, definition.smoothing * SLEEP_GAIN);
        } else if (wandering) {
            double leg = Math.floor(Math.max(0, idle - stroll.afterSeconds()) / WANDER_LEG_SECONDS);
            double angle = frac(leg * PHI + idPhase) * 2 * Math.PI;
            double radius = stroll.size() * (0.35 + 0.65 * frac(leg * PHI2 + idPhase * 3 + 0.5));
            target = new double[] {ox + Math.cos(angle) * radius, oy + definition.height, oz + Math.sin(angle) * radius};
            lag = Math.max(0.01, definition.smoothing * WANDER_GAIN);
            restPlaced = false;
        } else {
            lag = distance < definition.runDistance ? definition.smoothing : Math.min(1, definition.smoothing * RUN_GAIN);
            restPlaced = false;
        }
        if (definition.ground) {
            walk(target, st, lag);
        } else {
            hover(target, st, lag);
        }
        speed = wasPlaced ? Math.sqrt((x - bx) * (x - bx) + (y - by) * (y - by) + (z - bz) * (z - bz)) * 20 : 0;
        if (definition.lookAtPlayer && placed) {
            double hx = ox - x;
            double hz = oz - z;
            double horiz = Math.hypot(hx, hz);
            lookYaw = horiz < 0.001 ? 0 : wrap(Math.toDegrees(Math.atan2(-hx, hz)) - ownerYawDeg);
            double dy = (oy + OWNER_EYE) - (y + definition.eyeHeight);
            lookPitch = Math.abs(dy) < 1e-9 && horiz < 1e-9 ? 0 : -Math.toDegrees(Math.atan2(dy, horiz));
        } else {
            lookYaw = 0;
            lookPitch = 0;
        }
        if (!clockDriven) {
            ticks++;
        }
        publishTo(scope);
    }

    static double wrap(double deg) {
        double d = (deg + 180) % 360;
        if (d < 0) {
            d += 360;
        }
        return d - 180;
    }

    private void place(double[] at) {
        px = x = at[0];
        py = y = at[1];
        pz = z = at[2];
        placed = true;
    }

    private void moveTo(double nx, double ny, double nz) {
        px = x;
        py = y;
        pz = z;
        x = nx;
        y = ny;
        z = nz;
    }

    private void hover(double[] target, double[] st, double lag) {
        onGround = false;
        fall = 0;
        double l = Math.max(0.01, Math.min(1, lag));
        if (wandering || sleeping) {
            if (!placed || (definition.teleportDistance > 0 && dist3(target) > definition.teleportDistance)) {
                place(target);
            } else {
                moveTo(x + (target[0] - x) * l, y + (target[1] - y) * l, z + (target[2] - z) * l);
            }
            return;
        }
        double snap = definition.teleportDistance > 0 ? definition.teleportDistance : SNAP_DISTANCE;
        if (!placed || dist3(st) > snap) {
            place(st);
        } else {
            moveTo(x + (st[0] - x) * l, y + (st[1] - y) * l, z + (st[2] - z) * l);
        }
    }

    private double dist3(double[] p) {
        double dx = p[0] - x;
        double dy = p[1] - y;
        double dz = p[2] - z;
        return Math.sqrt(dx * dx + dy * dy + dz * dz);
    }

    private void walk(double[] target, double[] st, double lag) {
        if (!placed || dist3(target) > definition.teleportDistance) {
            place(st);
            carryX = carryZ = 0;
            fall = 0;
            double g = ground.surfaceUnder(x, y, z, definition.stepHeight);
            onGround = false;
            if (g != Double.NEGATIVE_INFINITY) {
                y = py = g + definition.hover;
                onGround = true;
            }
            return;
        }
        double f = Math.max(0, Math.min(0.999, definition.friction));
        double l = Math.max(0.01, Math.min(1, lag));
        carryX = carryX * f + (target[0] - x) * l * (1 - f);
        carryZ = carryZ * f + (target[2] - z) * l * (1 - f);
        double nx = x + carryX;
        double nz = z + carryZ;
        double ny = y;
        double g = ground.surfaceUnder(nx, y, nz, definition.stepHeight);
        if (g == Double.NEGATIVE_INFINITY) {
            ny = y + (target[1] - y) * l;
            onGround = false;
            fall = 0;
        } else {
            double top = g + definition.hover;
            double rise = top - y;
            if (rise > 0 && rise <= definition.stepHeight + 1e-9) {
                ny = top;
                onGround = true;
                fall = 0;
            } else if (rise > definition.stepHeight) {
                nx = x;
                nz = z;
                carryX = carryZ = 0;
                onGround = true;
            } else {
                fall = Math.min(fall + GRAVITY, definition.maxFall);
                ny = y - fall;
                if (ny <= top) {
                    ny = top;
                    onGround = true;
                    fall = 0;
                } else {
                    onGround = false;
                }
            }
        }
        moveTo(nx, ny, nz);
    }

    public double bob(float partial) {
        if (definition.bobAmplitude == 0 || !(definition.bobPeriod > 0)) {
            return 0;
        }
        return Math.sin(((ticks + partial) * 0.05) * 2 * Math.PI / definition.bobPeriod) * definition.bobAmplitude;
    }

    private void set(MolangScope scope, String name, double v) {
        double value = Double.isFinite(v) ? v : 0;
        scope.setVariable(name, value);
        scope.setVariable(pieceId + "_" + name, value);
    }

    public void publishTo(MolangScope scope) {
        previousState = state;
        state = -1;
        for (int i = 0; i < definition.states.size(); i++) {
            CompanionDefinition.State s = definition.states.get(i);
            if (s.playsWhen() == null) {
                state = i;
                break;
            }
            double v = scope == null ? 0 : s.playsWhen().eval(scope);
            if (Double.isFinite(v) && v != 0) {
                state = i;
                break;
            }
        }
        if (scope == null) {
            return;
        }
        set(scope, "look_x", lookPitch);
        set(scope, "look_y", lookYaw);
        set(scope, "look_yaw", lookYaw);
        set(scope, "companion_distance", distance);
        set(scope, "companion_speed", speed);
        set(scope, "companion_moving", speed > MOVING ? 1 : 0);
        set(scope, "companion_run", distance >= definition.runDistance ? 1 : 0);
        set(scope, "companion_ground", onGround ? 1 : 0);
        set(scope, "companion_fall", fall);
        set(scope, "companion_bob", bob(0));
        set(scope, "companion_afk", idle);
        set(scope, "companion_wander", wandering ? 1 : 0);
        set(scope, "companion_sleep", sleeping ? 1 : 0);
        set(scope, "companion_state", state);
        for (int i = 0; i < definition.states.size(); i++) {
            set(scope, "companion_state_" + definition.states.get(i).name(), i == state ? 1 : 0);
        }
    }

    /** Where to draw the companion in the wearer's (mirrored, scaled) model space. */
    public double[] modelOffset(float partial, double rx, double ry, double rz, float ryaw) {
        double s = AVATAR_SCALE;
        if (definition.attachedBone != null) {
            return new double[] {definition.offsetX / s, -(definition.offsetY + bob(partial)) / s, -definition.offsetZ / s};
        }
        if (!placed || Double.isNaN(ownerX)) {
            return new double[] {-definition.sideOffset / s, -(definition.height + definition.hover + bob(partial)) / s,
                definition.followDistance / s};
        }
        double ox = Double.isFinite(rx) ? rx : ownerX;
        double oy = Double.isFinite(ry) ? ry : ownerY;
        double oz = Double.isFinite(rz) ? rz : ownerZ;
        double yawDeg = Float.isFinite(ryaw) ? ryaw : ownerYaw;
        double fx = px + (x - px) * partial;
        double fy = py + (y - py) * partial;
        double fz = pz + (z - pz) * partial;
        double dx = fx - ox;
        double dy = fy + (definition.ground ? 0 : definition.hover) + bob(partial) - oy;
        double dz = fz - oz;
        double yaw = Math.toRadians(yawDeg);
        double along = dx * -Math.sin(yaw) + dz * Math.cos(yaw);
        double side = dx * -Math.cos(yaw) + dz * -Math.sin(yaw);
        return new double[] {-side / s, -dy / s, -along / s};
    }
}
