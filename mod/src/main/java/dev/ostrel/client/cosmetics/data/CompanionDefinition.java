package dev.ostrel.client.cosmetics.data;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangParseException;
import dev.ostrel.client.molang.MolangParser;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.TreeSet;

/** The "companion" block of a data piece: station, lag, run and teleport distances, idle and states. */
public final class CompanionDefinition {
    public static final CompanionDefinition DEFAULT = new CompanionDefinition();

    /** A companion block that cannot be used. */
    public static final class CompanionException extends RuntimeException {
        CompanionException(String message) {
            super(message);
        }
    }

    public record Idle(double afterSeconds, double size) {}

    public record State(String name, MolangExpr playsWhen, String particles) {}

    static final Set<String> KNOWN = new TreeSet<>(List.of("follow_distance", "side_offset", "height", "smoothing",
            "follow", "look_at_player", "ground", "hover", "bob", "wander", "wander_far", "sleep", "physics",
            "particles", "attached_bone", "offset", "states"));
    static final Set<String> FOLLOW = new TreeSet<>(
            List.of("distance", "side", "height", "lag", "run_distance", "teleport_distance"));
    static final Set<String> PHYSICS = new TreeSet<>(List.of("step_height", "friction", "max_fall", "eye_height"));
    static final List<String> STATE_NAMES =
            List.of("idle", "follow", "walk", "run", "fly", "swim", "sneak", "afk", "sleep");

    public double followDistance = 1.2;
    public double sideOffset = 0.6;
    public double height;
    public double smoothing = 0.18;
    public double runDistance = 10;
    public double teleportDistance = 30;
    public boolean lookAtPlayer = true;
    public boolean ground;
    public double hover;
    public double bobAmplitude;
    public double bobPeriod = 2;
    public Idle wander;
    public Idle wanderFar;
    public Idle sleep;
    public double stepHeight = 0.5;
    public double friction = 0.875;
    public double maxFall = 3;
    public double eyeHeight = 0.7;
    public String particles;
    public AttachPoint attachedBone;
    public double offsetX;
    public double offsetY;
    public double offsetZ;
    public List<State> states = List.of();

    private CompanionDefinition() {}

    private static CompanionException fail(String m) {
        return new CompanionException(m);
    }

    private static boolean present(JsonObject o, String k) {
        return o.has(k) && !o.get(k).isJsonNull();
    }

    static double number(JsonObject o, String key, String label, double def) {
        if (!present(o, key)) {
            return def;
        }
        JsonElement e = o.get(key);
        if (e instanceof JsonPrimitive p && p.isNumber() && Double.isFinite(p.getAsDouble())) {
            return p.getAsDouble();
        }
        throw fail(label + " must be a finite number, found " + e);
    }

    static boolean bool(JsonObject o, String key, boolean def) {
        if (!present(o, key)) {
            return def;
        }
        JsonElement e = o.get(key);
        if (e instanceof JsonPrimitive p && p.isBoolean()) {
            return p.getAsBoolean();
        }
        throw fail(key + " must be true or false, found " + e);
    }

    static String string(JsonObject o, String key, String label) {
        if (!present(o, key)) {
            return null;
        }
        JsonElement e = o.get(key);
        if (e instanceof JsonPrimitive p && p.isString()) {
            return p.getAsString();
        }
        throw fail(label + " must be a string, found " + e);
    }

    public static CompanionDefinition parse(JsonElement block) {
        CompanionDefinition s = new CompanionDefinition();
        if (block == null || block.isJsonNull()) {
            return s;
        }
        JsonObject o = block.getAsJsonObject();
        for (String k : o.keySet()) {
            if (!k.startsWith("_") && !KNOWN.contains(k)) {
                throw fail("unknown field \"" + k + "\" — known: " + String.join(", ", KNOWN));
            }
        }
        s.followDistance = number(o, "follow_distance", "follow_distance", s.followDistance);
        s.sideOffset = number(o, "side_offset", "side_offset", s.sideOffset);
        s.height = number(o, "height", "height", s.height);
        s.smoothing = number(o, "smoothing", "smoothing", s.smoothing);
        if (present(o, "follow")) {
            if (!o.get("follow").isJsonObject()) {
                throw fail("follow must be an object");
            }
            JsonObject f = o.get("follow").getAsJsonObject();
            for (String k : f.keySet()) {
                if (!k.startsWith("_") && !FOLLOW.contains(k)) {
                    throw fail("unknown follow field \"" + k + "\" — known: " + String.join(", ", FOLLOW));
                }
            }
            s.followDistance = number(f, "distance", "follow.distance", s.followDistance);
            s.sideOffset = number(f, "side", "follow.side", s.sideOffset);
            s.height = number(f, "height", "follow.height", s.height);
            s.smoothing = number(f, "lag", "follow.lag", s.smoothing);
            s.runDistance = number(f, "run_distance", "follow.run_distance", s.runDistance);
            s.teleportDistance = number(f, "teleport_distance", "follow.teleport_distance", s.teleportDistance);
        }
        s.smoothing = Math.max(0.01, Math.min(1, s.smoothing));
        if (!(s.runDistance > 0)) {
            throw fail("follow.run_distance must be positive");
        }
        if (!(s.teleportDistance > s.runDistance)) {
            throw fail("follow.teleport_distance (" + num(s.teleportDistance) + ") must be past follow.run_distance ("
                    + num(s.runDistance) + ") — otherwise the companion snaps before it ever runs");
        }
        s.lookAtPlayer = bool(o, "look_at_player", true);
        s.ground = bool(o, "ground", false);
        s.hover = number(o, "hover", "hover", 0);
        if (present(o, "bob")) {
            JsonElement b = o.get("bob");
            String msg = "bob must be { \"amplitude\": …, \"period\": … } or [amplitude, period]";
            if (b.isJsonArray()) {
                JsonArray a = b.getAsJsonArray();
                if (a.size() != 2 || !isNumber(a.get(0)) || !isNumber(a.get(1))) {
                    throw fail(msg);
                }
                s.bobAmplitude = a.get(0).getAsDouble();
                s.bobPeriod = a.get(1).getAsDouble();
            } else if (b.isJsonObject()) {
                s.bobAmplitude = number(b.getAsJsonObject(), "amplitude", "bob.amplitude", 0);
                s.bobPeriod = number(b.getAsJsonObject(), "period", "bob.period", 2);
            } else {
                throw fail(msg);
            }
            if (!(s.bobPeriod > 0)) {
                throw fail("bob.period must be positive seconds");
            }
        }
        s.wander = stroll(o, "wander", 5, 4);
        s.wanderFar = stroll(o, "wander_far", 20, 10);
        if (s.wander != null && s.wanderFar != null && !(s.wanderFar.afterSeconds() > s.wander.afterSeconds())) {
            throw fail("wander_far.after_s (" + num(s.wanderFar.afterSeconds()) + ") must be past wander.after_s ("
                    + num(s.wander.afterSeconds()) + ") — the wide ring is what a long AFK opens up");
        }
        if (present(o, "sleep")) {
            if (!o.get("sleep").isJsonObject()) {
                throw fail("sleep must be { \"after_s\": …, \"distance\": … } in seconds and blocks");
            }
            JsonObject sl = o.get("sleep").getAsJsonObject();
            for (String k : sl.keySet()) {
                if (!k.startsWith("_") && !k.equals("after_s") && !k.equals("distance")) {
                    throw fail("unknown sleep field \"" + k + "\" — known: after_s, distance");
                }
            }
            double after = number(sl, "after_s", "sleep.after_s", 60);
            double dist = number(sl, "distance", "sleep.distance", 0.9);
            if (!(after > 0)) {
                throw fail("sleep.after_s must be positive seconds — a pet asleep from tick 0 is a prop");
            }
            if (dist < 0) {
                throw fail("sleep.distance cannot be negative");
            }
            Idle last = s.wander != null ? s.wander : s.wanderFar;
            if (last != null && !(after > last.afterSeconds())) {
                throw fail("sleep.after_s (" + num(after) + ") must be past the last wander threshold ("
                        + num(last.afterSeconds()) + ") — otherwise the companion lies down before it ever strolls");
            }
            s.sleep = new Idle(after, dist);
        }
        if (present(o, "physics")) {
            if (!o.get("physics").isJsonObject()) {
                throw fail("companion physics must be an object");
            }
            JsonObject ph = o.get("physics").getAsJsonObject();
            for (String k : ph.keySet()) {
                if (!k.startsWith("_") && !PHYSICS.contains(k)) {
                    throw fail("unknown physics field \"" + k + "\" — known: " + String.join(", ", PHYSICS));
                }
            }
            s.stepHeight = Math.max(0, number(ph, "step_height", "physics.step_height", s.stepHeight));
            s.friction = Math.max(0, Math.min(1, number(ph, "friction", "physics.friction", s.friction)));
            s.maxFall = Math.max(0.01, number(ph, "max_fall", "physics.max_fall", s.maxFall));
            s.eyeHeight = number(ph, "eye_height", "physics.eye_height", s.eyeHeight);
        }
        s.particles = string(o, "particles", "particles");
        String bone = string(o, "attached_bone", "attached_bone");
        if (bone != null) {
            AttachPoint a = AttachPoint.parse(bone).orElseThrow(() -> fail("attached_bone \"" + bone
                    + "\" is none of HEAD, BODY, RIGHT_ARM, LEFT_ARM, RIGHT_LEG, LEFT_LEG, NONE"));
            s.attachedBone = a == AttachPoint.NONE ? null : a;
        }
        if (present(o, "offset")) {
            JsonElement off = o.get("offset");
            String msg = "offset must be [x, y, z] in blocks, or { \"x\": …, \"y\": …, \"z\": … }";
            if (off.isJsonArray() && off.getAsJsonArray().size() == 3) {
                JsonArray a = off.getAsJsonArray();
                for (JsonElement x : a) {
                    if (!isNumber(x)) {
                        throw fail(msg);
                    }
                }
                s.offsetX = a.get(0).getAsDouble();
                s.offsetY = a.get(1).getAsDouble();
                s.offsetZ = a.get(2).getAsDouble();
            } else if (off.isJsonObject()) {
                s.offsetX = number(off.getAsJsonObject(), "x", "offset.x", 0);
                s.offsetY = number(off.getAsJsonObject(), "y", "offset.y", 0);
                s.offsetZ = number(off.getAsJsonObject(), "z", "offset.z", 0);
            } else {
                throw fail(msg);
            }
        }
        if (present(o, "states")) {
            s.states = states(o.get("states"));
        }
        return s;
    }

    private static List<State> states(JsonElement e) {
        if (!e.isJsonArray() || e.getAsJsonArray().isEmpty()) {
            throw fail("states must be a non-empty array of { \"name\": …, \"plays_when\": … }");
        }
        List<State> out = new ArrayList<>();
        Set<String> seen = new HashSet<>();
        JsonArray a = e.getAsJsonArray();
        for (int i = 0; i < a.size(); i++) {
            if (!a.get(i).isJsonObject()) {
                throw fail("states[" + i + "] must be an object");
            }
            JsonObject so = a.get(i).getAsJsonObject();
            for (String k : so.keySet()) {
                if (!k.startsWith("_") && !Set.of("name", "plays_when", "particles").contains(k)) {
                    throw fail("states[" + i + "] has unknown field \"" + k + "\" — known: name, plays_when, particles");
                }
            }
            String raw = string(so, "name", "states[" + i + "].name");
            if (raw == null) {
                throw fail("states[" + i + "] needs a \"name\"");
            }
            String name = raw.trim().toLowerCase(Locale.ROOT);
            if (!STATE_NAMES.contains(name)) {
                throw fail("state \"" + name + "\" is none of idle, follow, walk, run, fly, swim, sneak, afk, sleep");
            }
            if (!seen.add(name)) {
                throw fail("state \"" + name + "\" appears twice");
            }
            String when = string(so, "plays_when", "states[" + i + "].plays_when");
            MolangExpr expr = null;
            if (when != null) {
                try {
                    expr = MolangParser.defaultParser().compile(when);
                } catch (MolangParseException ex) {
                    throw fail("state \"" + name + "\" plays_when does not compile — " + ex.getMessage());
                }
            } else if (i != a.size() - 1) {
                throw fail("state \"" + name + "\" has no plays_when, so it is the default — and a default that is not "
                        + "last makes every state after it unreachable");
            }
            out.add(new State(name, expr, string(so, "particles", "states[" + i + "].particles")));
        }
        return List.copyOf(out);
    }

    private static Idle stroll(JsonObject o, String key, double after, double radius) {
        if (!present(o, key)) {
            return null;
        }
        if (!o.get(key).isJsonObject()) {
            throw fail(key + " must be { \"after_s\": …, \"radius\": … } in seconds and blocks");
        }
        JsonObject w = o.get(key).getAsJsonObject();
        for (String k : w.keySet()) {
            if (!k.startsWith("_") && !k.equals("after_s") && !k.equals("radius")) {
                throw fail("unknown " + key + " field \"" + k + "\" — known: after_s, radius");
            }
        }
        double a = number(w, "after_s", key + ".after_s", after);
        double r = number(w, "radius", key + ".radius", radius);
        if (a < 0) {
            throw fail(key + ".after_s cannot be negative");
        }
        if (!(r > 0)) {
            throw fail(key + ".radius must be positive blocks — a ring of nothing is not a stroll");
        }
        return new Idle(a, r);
    }

    private static boolean isNumber(JsonElement e) {
        return e instanceof JsonPrimitive p && p.isNumber() && Double.isFinite(p.getAsDouble());
    }

    private static String num(double v) {
        return v == Math.rint(v) && Math.abs(v) < 1e15 ? Long.toString((long) v) : Double.toString(v);
    }

}
