package dev.ostrel.client.bedrock.physics;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParseException;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangParseException;
import dev.ostrel.client.molang.MolangParser;
import java.util.ArrayList;
import java.util.Collections;
import java.util.EnumMap;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.TreeSet;

/** The "physics" object of a cosmetic: springs, chains and cloths, in file order. */
public final class PhysicsBlock {
    public static final int AXIS_X = 1;
    public static final int AXIS_Y = 2;
    public static final int AXIS_Z = 4;
    public static final PhysicsBlock EMPTY = new PhysicsBlock(List.of());

    public enum Kind { SPRING, CHAIN, CLOTH }

    public enum Drive { PARENT_MOTION, BODY_YAW, HEAD, NONE }

    private static final Map<Kind, Set<String>> KEYS = Map.of(
            Kind.SPRING, Set.of("type", "bone", "stiffness", "damping", "gravity", "mass", "limit_deg", "axes", "drive",
                    "drive_scale", "impulse_on", "states"),
            Kind.CHAIN, Set.of("type", "bones", "stiffness", "damping", "gravity", "mass", "limit_deg", "axes", "drive",
                    "drive_scale", "lag_per_link", "impulse_on", "states"),
            Kind.CLOTH, Set.of("type", "bones", "stiffness", "damping", "gravity", "wind", "iterations",
                    "collide_body", "body_radius", "body_bottom", "body_top", "orient", "states"));
    private static final Set<String> OVERRIDABLE = new TreeSet<>(List.of("damping", "drive_scale", "gravity",
            "lag_per_link", "limit_deg", "mass", "stiffness", "wind"));

    /** Constants a state replaces; null fields keep the entry's own expression. */
    public record Overrides(MolangExpr stiffness, MolangExpr damping, MolangExpr gravity, MolangExpr mass,
            MolangExpr limitDeg, MolangExpr driveScale, MolangExpr lagPerLink, MolangExpr wind) {}

    public record Entry(String name, Kind kind, List<String> bones, int rows, int columns, MolangExpr stiffness,
            MolangExpr damping, MolangExpr gravity, MolangExpr mass, MolangExpr limitDeg, MolangExpr driveScale,
            MolangExpr lagPerLink, MolangExpr wind, int axes, Drive drive, boolean collideBody, double bodyRadius,
            double bodyBottom, double bodyTop, boolean orient, int iterations, Map<PhysicsEvent, MolangExpr> impulses,
            Map<String, Overrides> states) {

        public boolean hasAxis(int bit) {
            return (axes & bit) != 0;
        }

        public int axisCount() {
            return Integer.bitCount(axes);
        }

        public MolangExpr impulse(PhysicsEvent e) {
            return impulses.get(e);
        }

        public boolean hasImpulses() {
            return !impulses.isEmpty();
        }

        public Optional<Overrides> overridesFor(String state) {
            return Optional.ofNullable(state == null ? null : states.get(state));
        }

        public boolean hasStates() {
            return !states.isEmpty();
        }

        public Optional<ClothSolver.Capsule> capsule() {
            return collideBody ? Optional.of(new ClothSolver.Capsule(0, 0, bodyBottom, bodyTop, bodyRadius))
                    : Optional.empty();
        }

        public String clothBone(int row, int column) {
            return bones.get(row * columns + column);
        }
    }

    private final List<Entry> entries;

    private PhysicsBlock(List<Entry> entries) {
        this.entries = List.copyOf(entries);
    }

    public List<Entry> entries() {
        return entries;
    }

    public boolean isEmpty() {
        return entries.isEmpty();
    }

    public List<String> boneNames() {
        Set<String> names = new LinkedHashSet<>();
        for (Entry e : entries) {
            names.addAll(e.bones());
        }
        return List.copyOf(names);
    }

    public static PhysicsBlock parse(String json, String source) {
        if (json == null) {
            return EMPTY;
        }
        JsonElement root;
        try {
            root = JsonParser.parseString(json);
        } catch (JsonParseException e) {
            throw new PhysicsParseException(source + ": physics is not JSON \u2014 " + e.getMessage(), e);
        }
        if (root.isJsonNull()) {
            return EMPTY;
        }
        if (!root.isJsonObject()) {
            throw new PhysicsParseException(source + ": physics must be a JSON object");
        }
        return parse(root.getAsJsonObject(), source);
    }

    public static PhysicsBlock parse(JsonObject o, String source) {
        return parse(o, source, MolangParser.defaultParser());
    }

    public static PhysicsBlock parse(JsonObject o, String source, MolangParser molang) {
        if (o == null) {
            return EMPTY;
        }
        List<Entry> entries = new ArrayList<>();
        for (Map.Entry<String, JsonElement> e : o.entrySet()) {
            if (e.getKey().startsWith("_")) {
                continue;
            }
            entries.add(new Reader(source, e.getKey(), molang).entry(e.getValue()));
        }
        return new PhysicsBlock(entries);
    }

    private static final class Reader {
        private final String prefix;
        private final String name;
        private final MolangParser molang;

        Reader(String source, String name, MolangParser molang) {
            this.prefix = source + ": physics." + name + " \u2014 ";
            this.name = name;
            this.molang = molang;
        }

        PhysicsParseException fail(String text) {
            return new PhysicsParseException(prefix + text);
        }

        Entry entry(JsonElement v) {
            if (!v.isJsonObject()) {
                throw fail("must be an object");
            }
            JsonObject o = v.getAsJsonObject();
            JsonElement te = o.get("type");
            String type = te == null || te.isJsonNull() ? "null" : te.isJsonPrimitive() ? te.getAsString() : te.toString();
            Kind kind = switch (type.trim().toLowerCase(Locale.ROOT)) {
                case "spring" -> Kind.SPRING;
                case "chain" -> Kind.CHAIN;
                case "cloth" -> Kind.CLOTH;
                default -> throw fail("type \"" + type + "\" is none of spring, chain, cloth");
            };
            Set<String> allowed = KEYS.get(kind);
            for (String key : o.keySet()) {
                if (key.startsWith("_")) {
                    continue;
                }
                if (key.equals("impulse_on") && kind == Kind.CLOTH) {
                    throw fail("impulse_on kicks an angular velocity, and cloth has none \u2014 put the event on a "
                            + "spring or a chain");
                }
                if (!allowed.contains(key)) {
                    throw fail("unknown field \"" + key + "\" for a " + kind.name().toLowerCase(Locale.ROOT)
                            + " \u2014 known: " + String.join(", ", new TreeSet<>(allowed)));
                }
            }
            List<String> bones = new ArrayList<>();
            int rows = 0;
            int cols = 0;
            switch (kind) {
                case SPRING -> {
                    JsonElement b = o.get("bone");
                    String bone = b != null && b.isJsonPrimitive() && !b.getAsString().isBlank() ? b.getAsString() : name;
                    bones.add(bone);
                }
                case CHAIN -> {
                    JsonElement b = o.get("bones");
                    if (b == null || !b.isJsonArray() || b.getAsJsonArray().size() == 0) {
                        throw fail("a chain needs \"bones\": [\"link_1\", \u2026]");
                    }
                    for (JsonElement n : b.getAsJsonArray()) {
                        addBone(bones, n);
                    }
                }
                case CLOTH -> {
                    JsonElement b = o.get("bones");
                    if (b == null || !b.isJsonArray() || b.getAsJsonArray().size() < 2) {
                        throw fail("cloth needs \"bones\" as at least two rows of bone names");
                    }
                    JsonArray rowsArr = b.getAsJsonArray();
                    rows = rowsArr.size();
                    for (int r = 0; r < rows; r++) {
                        JsonElement row = rowsArr.get(r);
                        if (!row.isJsonArray() || row.getAsJsonArray().size() == 0) {
                            throw fail("cloth row " + r + " must be a non-empty array of bone names");
                        }
                        int n = row.getAsJsonArray().size();
                        if (r == 0) {
                            cols = n;
                        } else if (n != cols) {
                            throw fail("cloth row " + r + " has " + n + " bones, row 0 has " + cols
                                    + " \u2014 the lattice must be rectangular");
                        }
                        for (JsonElement nm : row.getAsJsonArray()) {
                            addBone(bones, nm);
                        }
                    }
                }
            }
            int axes = AXIS_X | AXIS_Y | AXIS_Z;
            Drive drive = Drive.PARENT_MOTION;
            if (kind != Kind.CLOTH) {
                axes = axes(o.get("axes"));
                drive = drive(o.get("drive"));
            }
            boolean cloth = kind == Kind.CLOTH;
            Map<PhysicsEvent, MolangExpr> impulses = new EnumMap<>(PhysicsEvent.class);
            JsonElement imp = o.get("impulse_on");
            if (imp != null) {
                if (!imp.isJsonObject() || imp.getAsJsonObject().size() == 0) {
                    throw fail("impulse_on must be an object of event \u2192 degrees per tick, e.g. "
                            + "{ \"land\": 0.8, \"hit\": 1.2 }");
                }
                for (Map.Entry<String, JsonElement> ev : imp.getAsJsonObject().entrySet()) {
                    if (ev.getKey().startsWith("_")) {
                        continue;
                    }
                    PhysicsEvent event = PhysicsEvent.lookup(ev.getKey()).orElseThrow(() -> fail("impulse_on event \""
                            + ev.getKey() + "\" is none of land, hit, jump, step"));
                    impulses.put(event, expr(ev.getValue(), ev.getKey()));
                }
            }
            Map<String, Overrides> states = new LinkedHashMap<>();
            JsonElement st = o.get("states");
            if (st != null) {
                if (!st.isJsonObject() || st.getAsJsonObject().size() == 0) {
                    throw fail("states must be an object of state name \u2192 overridden constants, e.g. "
                            + "{ \"swim\": { \"gravity\": 2.4 } }");
                }
                for (Map.Entry<String, JsonElement> s : st.getAsJsonObject().entrySet()) {
                    if (s.getKey().startsWith("_")) {
                        continue;
                    }
                    states.put(s.getKey(), overrides(s.getKey(), s.getValue()));
                }
            }
            return new Entry(name, kind, List.copyOf(bones), rows, cols, expr(o, "stiffness", 0.3),
                    expr(o, "damping", cloth ? 0.85 : 0.8), expr(o, "gravity", 1), expr(o, "mass", 1),
                    expr(o, "limit_deg", 60), expr(o, "drive_scale", 1), expr(o, "lag_per_link", 1), expr(o, "wind", 0),
                    axes, drive, bool(o, "collide_body", false), plain(o, "body_radius", 4.6),
                    plain(o, "body_bottom", 10), plain(o, "body_top", 24), bool(o, "orient", true),
                    (int) Math.round(plain(o, "iterations", 2)), Collections.unmodifiableMap(impulses),
                    Collections.unmodifiableMap(states));
        }

        private void addBone(List<String> bones, JsonElement n) {
            if (!n.isJsonPrimitive() || !n.getAsJsonPrimitive().isString() || n.getAsString().isEmpty()) {
                throw fail("bone names must be non-empty strings, found " + n);
            }
            if (bones.contains(n.getAsString())) {
                throw fail("bone \"" + n.getAsString() + "\" is listed twice");
            }
            bones.add(n.getAsString());
        }

        private int axes(JsonElement e) {
            if (e == null || e.isJsonNull()) {
                return AXIS_X | AXIS_Z;
            }
            if (!e.isJsonArray() || e.getAsJsonArray().size() == 0) {
                throw fail("axes must be a non-empty array out of \"x\", \"y\", \"z\"");
            }
            int mask = 0;
            for (JsonElement a : e.getAsJsonArray()) {
                String n = a.isJsonPrimitive() ? a.getAsString() : a.toString();
                mask |= switch (n.trim().toLowerCase(Locale.ROOT)) {
                    case "x" -> AXIS_X;
                    case "y" -> AXIS_Y;
                    case "z" -> AXIS_Z;
                    default -> throw fail("axis \"" + n + "\" is none of x, y, z");
                };
            }
            return mask;
        }

        private Drive drive(JsonElement e) {
            if (e == null || e.isJsonNull()) {
                return Drive.PARENT_MOTION;
            }
            String n = e.isJsonPrimitive() ? e.getAsString() : e.toString();
            return switch (n.trim().toLowerCase(Locale.ROOT)) {
                case "parent_motion", "motion" -> Drive.PARENT_MOTION;
                case "body_yaw", "body" -> Drive.BODY_YAW;
                case "head" -> Drive.HEAD;
                case "none" -> Drive.NONE;
                default -> throw fail("drive \"" + n + "\" is none of parent_motion, body_yaw, head, none");
            };
        }

        private Overrides overrides(String state, JsonElement v) {
            if (!v.isJsonObject()) {
                throw fail("states." + state + " must be an object of constants");
            }
            Map<String, MolangExpr> found = new LinkedHashMap<>();
            for (Map.Entry<String, JsonElement> f : v.getAsJsonObject().entrySet()) {
                if (f.getKey().startsWith("_")) {
                    continue;
                }
                if (!OVERRIDABLE.contains(f.getKey())) {
                    throw fail("states." + state + " cannot override \"" + f.getKey() + "\" \u2014 known: "
                            + String.join(", ", OVERRIDABLE));
                }
                found.put(f.getKey(), expr(f.getValue(), f.getKey()));
            }
            return new Overrides(found.get("stiffness"), found.get("damping"), found.get("gravity"), found.get("mass"),
                    found.get("limit_deg"), found.get("drive_scale"), found.get("lag_per_link"), found.get("wind"));
        }

        private MolangExpr expr(JsonObject o, String key, double fallback) {
            JsonElement e = o.get(key);
            return e == null || e.isJsonNull() ? MolangExpr.constant(fallback) : expr(e, key);
        }

        private MolangExpr expr(JsonElement e, String key) {
            if (e.isJsonPrimitive()) {
                JsonPrimitive p = e.getAsJsonPrimitive();
                if (p.isNumber()) {
                    double d = p.getAsDouble();
                    if (!Double.isFinite(d)) {
                        throw fail(key + " must be a finite number, found " + d);
                    }
                    return MolangExpr.constant(d);
                }
                if (p.isBoolean()) {
                    return MolangExpr.constant(p.getAsBoolean() ? 1 : 0);
                }
                try {
                    return molang.compile(p.getAsString());
                } catch (MolangParseException m) {
                    throw new PhysicsParseException(prefix + key + " does not compile \u2014 " + m.getMessage(), m);
                }
            }
            throw fail(key + " must be a number or a Molang string, found " + e);
        }

        private boolean bool(JsonObject o, String key, boolean fallback) {
            JsonElement e = o.get(key);
            if (e == null) {
                return fallback;
            }
            if (!e.isJsonPrimitive() || !e.getAsJsonPrimitive().isBoolean()) {
                throw fail(key + " must be true or false, found " + e);
            }
            return e.getAsBoolean();
        }

        private double plain(JsonObject o, String key, double fallback) {
            JsonElement e = o.get(key);
            if (e == null) {
                return fallback;
            }
            if (!e.isJsonPrimitive() || !e.getAsJsonPrimitive().isNumber() || !Double.isFinite(e.getAsDouble())) {
                throw fail(key + " must be a finite number, found " + e);
            }
            return e.getAsDouble();
        }
    }
}
