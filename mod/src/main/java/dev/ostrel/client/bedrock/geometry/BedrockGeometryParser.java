package dev.ostrel.client.bedrock.geometry;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParseException;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/** Reads the "minecraft:geometry" layout of model files into {@link RawGeometry} records. */
public final class BedrockGeometryParser {
    public static final int MAX_BONES = 1024;
    public static final int MAX_CUBES_PER_BONE = 1024;
    public static final int MAX_TEXTURE_SIZE = 4096;
    private static final Set<String> FACES = Set.of("north", "south", "east", "west", "up", "down");

    private BedrockGeometryParser() {}

    public static List<RawGeometry> parse(String json, String source) {
        JsonElement root;
        try {
            root = JsonParser.parseString(json);
        } catch (JsonParseException e) {
            throw new GeometryParseException(source + ": malformed JSON \u2014 " + e.getMessage(), e);
        }
        if (!root.isJsonObject()) {
            throw new GeometryParseException(source + ": top level must be a JSON object");
        }
        JsonObject top = root.getAsJsonObject();
        String version = null;
        JsonElement fv = top.get("format_version");
        if (fv != null && fv.isJsonPrimitive()) {
            version = fv.getAsString();
        }
        JsonElement geos = top.get("minecraft:geometry");
        if (geos == null) {
            throw new GeometryParseException(source + ": no \"minecraft:geometry\" array" + (version != null
                    ? " \u2014 format_version " + version + " is not the 1.12.0-style layout"
                    : " (and no format_version either \u2014 is this a Blockbench Bedrock export?)"));
        }
        if (!geos.isJsonArray()) {
            throw new GeometryParseException(source + ": \"minecraft:geometry\" must be an array");
        }
        JsonArray arr = geos.getAsJsonArray();
        if (arr.size() == 0) {
            throw new GeometryParseException(source + ": minecraft:geometry is empty");
        }
        List<RawGeometry> out = new ArrayList<>(arr.size());
        for (int i = 0; i < arr.size(); i++) {
            if (!arr.get(i).isJsonObject()) {
                throw new GeometryParseException(source + ": minecraft:geometry[" + i + "] is not an object");
            }
            out.add(geometry(arr.get(i).getAsJsonObject(), source, version, source + ": minecraft:geometry[" + i + "]"));
        }
        return List.copyOf(out);
    }

    public static RawGeometry parseSingle(String json, String source) {
        List<RawGeometry> all = parse(json, source);
        if (all.size() != 1) {
            throw new GeometryParseException(source + ": expected exactly one geometry, found " + all.size()
                    + " \u2014 use parse(...) and pick by identifier");
        }
        return all.get(0);
    }

    public static RawGeometry byIdentifier(List<RawGeometry> list, String identifier) {
        List<String> ids = new ArrayList<>();
        for (RawGeometry g : list) {
            if (g.identifier().equals(identifier)) {
                return g;
            }
            ids.add(g.identifier());
        }
        String source = list.isEmpty() ? "?" : list.get(0).source();
        throw new GeometryParseException(source + ": no geometry \"" + identifier + "\" \u2014 known: "
                + String.join(", ", ids));
    }

    private static RawGeometry geometry(JsonObject g, String source, String version, String ctx0) {
        JsonElement d = g.get("description");
        if (d == null || !d.isJsonObject()) {
            throw new GeometryParseException(ctx0 + " has no \"description\" object");
        }
        JsonObject desc = d.getAsJsonObject();
        JsonElement idEl = desc.get("identifier");
        if (idEl == null || !idEl.isJsonPrimitive() || idEl.getAsString().isBlank()) {
            throw new GeometryParseException(ctx0 + ": description.identifier is missing");
        }
        String id = idEl.getAsString();
        String ctx = source + " [" + id + "]";
        int w = Math.round(scalar(desc, "texture_width", 16f, ctx));
        int h = Math.round(scalar(desc, "texture_height", 16f, ctx));
        if (w <= 0 || h <= 0) {
            throw new GeometryParseException(ctx + ": texture_width/height must be positive, got " + w + "x" + h);
        }
        if (w > MAX_TEXTURE_SIZE || h > MAX_TEXTURE_SIZE) {
            throw new GeometryParseException(ctx + ": texture_width/height must be at most 4096, got " + w + "x" + h);
        }
        float vbw = scalar(desc, "visible_bounds_width", 0f, ctx);
        float vbh = scalar(desc, "visible_bounds_height", 0f, ctx);
        float[] vbo = vecOr(desc.get("visible_bounds_offset"), 3, ctx + " visible_bounds_offset", new float[3]);
        List<RawGeometry.Bone> bones = new ArrayList<>();
        JsonElement be = g.get("bones");
        if (be != null && !be.isJsonNull()) {
            if (!be.isJsonArray()) {
                throw new GeometryParseException(ctx + ": \"bones\" must be an array");
            }
            JsonArray ba = be.getAsJsonArray();
            if (ba.size() > MAX_BONES) {
                throw new GeometryParseException(ctx + ": " + ba.size() + " bones \u2014 the limit is 1024");
            }
            for (int i = 0; i < ba.size(); i++) {
                if (!ba.get(i).isJsonObject()) {
                    throw new GeometryParseException(ctx + ": bones[" + i + "] is not an object");
                }
                bones.add(bone(ba.get(i).getAsJsonObject(), ctx, i));
            }
        }
        return new RawGeometry(version, source, id, w, h, vbw, vbh, vbo, List.copyOf(bones));
    }

    private static RawGeometry.Bone bone(JsonObject b, String ctx, int index) {
        JsonElement n = b.get("name");
        if (n == null || !n.isJsonPrimitive() || n.getAsString().isBlank()) {
            throw new GeometryParseException(ctx + ": bones[" + index + "] has no \"name\"");
        }
        String name = n.getAsString();
        String bc = ctx + " bone \"" + name + "\"";
        String parent = text(b, "parent");
        float[] pivot = vecOr(b.get("pivot"), 3, bc + " pivot", new float[3]);
        float[] rotation = vecOr(b.get("rotation"), 3, bc + " rotation", new float[3]);
        boolean mirror = flag(b, "mirror", false, bc);
        Float inflate = optScalar(b, "inflate", bc);
        String binding = text(b, "binding");
        boolean neverRender = flag(b, "never_render", false, bc);
        List<RawGeometry.Cube> cubes = new ArrayList<>();
        JsonElement ce = b.get("cubes");
        if (ce != null && !ce.isJsonNull()) {
            if (!ce.isJsonArray()) {
                throw new GeometryParseException(bc + ": \"cubes\" must be an array");
            }
            JsonArray ca = ce.getAsJsonArray();
            if (ca.size() > MAX_CUBES_PER_BONE) {
                throw new GeometryParseException(bc + ": " + ca.size() + " cubes \u2014 the limit is 1024");
            }
            for (int i = 0; i < ca.size(); i++) {
                if (!ca.get(i).isJsonObject()) {
                    throw new GeometryParseException(bc + ": cubes[" + i + "] is not an object");
                }
                cubes.add(cube(ca.get(i).getAsJsonObject(), bc + " cube[" + i + "]"));
            }
        }
        Map<String, float[]> locators = new LinkedHashMap<>();
        JsonElement le = b.get("locators");
        if (le != null && !le.isJsonNull()) {
            if (!le.isJsonObject()) {
                throw new GeometryParseException(bc + ": \"locators\" must be an object");
            }
            for (Map.Entry<String, JsonElement> e : le.getAsJsonObject().entrySet()) {
                String lc = bc + " locator \"" + e.getKey() + "\"";
                JsonElement v = e.getValue();
                if (v.isJsonObject()) {
                    v = v.getAsJsonObject().get("offset");
                }
                locators.put(e.getKey(), vec(v, 3, lc));
            }
        }
        RawGeometry.PolyMesh poly = null;
        JsonElement pe = b.get("poly_mesh");
        if (pe != null && !pe.isJsonNull()) {
            if (!pe.isJsonObject()) {
                throw new GeometryParseException(bc + " poly_mesh: expected an object");
            }
            poly = polyMesh(pe.getAsJsonObject(), bc + " poly_mesh");
        }
        return new RawGeometry.Bone(name, parent, pivot, rotation, mirror, inflate, binding, neverRender,
                List.copyOf(cubes), locators, poly);
    }

    private static RawGeometry.Cube cube(JsonObject c, String cc) {
        if (!c.has("origin")) {
            throw new GeometryParseException(cc + ": no \"origin\"");
        }
        if (!c.has("size")) {
            throw new GeometryParseException(cc + ": no \"size\"");
        }
        float[] origin = vec(c.get("origin"), 3, cc + " origin");
        float[] size = vec(c.get("size"), 3, cc + " size");
        Float inflate = optScalar(c, "inflate", cc);
        JsonElement me = c.get("mirror");
        Boolean mirror = me == null || me.isJsonNull() ? null : flag(c, "mirror", false, cc);
        JsonElement re = c.get("rotation");
        JsonElement pe = c.get("pivot");
        float[] rotation = null;
        float[] pivot = null;
        if (re != null && !re.isJsonNull()) {
            if (pe == null || pe.isJsonNull()) {
                throw new GeometryParseException(cc + ": has \"rotation\" but no \"pivot\"");
            }
            rotation = vec(re, 3, cc + " rotation");
        }
        if (pe != null && !pe.isJsonNull()) {
            pivot = vec(pe, 3, cc + " pivot");
        }
        float[] boxUv = new float[2];
        Map<String, RawGeometry.FaceUv> faces = null;
        JsonElement uv = c.get("uv");
        if (uv != null && !uv.isJsonNull()) {
            if (uv.isJsonArray()) {
                boxUv = vec(uv, 2, cc + " uv");
            } else if (uv.isJsonObject()) {
                faces = new LinkedHashMap<>();
                for (Map.Entry<String, JsonElement> e : uv.getAsJsonObject().entrySet()) {
                    String face = e.getKey();
                    if (!FACES.contains(face)) {
                        throw new GeometryParseException(cc + ": unknown face \"" + face
                                + "\" in per-face uv (expected north/south/east/west/up/down)");
                    }
                    if (!e.getValue().isJsonObject() || !e.getValue().getAsJsonObject().has("uv")) {
                        throw new GeometryParseException(cc + ": uv." + face
                                + " must be an object with \"uv\" and \"uv_size\"");
                    }
                    JsonObject f = e.getValue().getAsJsonObject();
                    float[] fuv = vec(f.get("uv"), 2, cc + " uv." + face + ".uv");
                    float[] fsz = vecOr(f.get("uv_size"), 2, cc + " uv." + face + ".uv_size", new float[2]);
                    faces.put(face, new RawGeometry.FaceUv(fuv, fsz));
                }
            } else {
                throw new GeometryParseException(cc + ": \"uv\" must be [u,v] or a per-face object");
            }
        }
        return new RawGeometry.Cube(origin, size, inflate, mirror, rotation, pivot, boxUv, faces);
    }

    private static RawGeometry.PolyMesh polyMesh(JsonObject p, String pc) {
        boolean normalized = flag(p, "normalized_uvs", false, pc);
        float[][] positions = vecList(p, "positions", 3, pc);
        float[][] normals = vecList(p, "normals", 3, pc);
        float[][] uvs = vecList(p, "uvs", 2, pc);
        JsonElement pe = p.get("polys");
        if (pe == null || pe.isJsonNull()) {
            throw new GeometryParseException(pc + ": no \"polys\"");
        }
        int[][][] polys;
        if (pe.isJsonArray()) {
            JsonArray pa = pe.getAsJsonArray();
            polys = new int[pa.size()][][];
            for (int i = 0; i < pa.size(); i++) {
                if (!pa.get(i).isJsonArray()) {
                    throw new GeometryParseException(pc + ": polys[" + i + "] is not an array");
                }
                JsonArray corners = pa.get(i).getAsJsonArray();
                if (corners.size() != 3 && corners.size() != 4) {
                    throw new GeometryParseException(pc + ": polys[" + i + "] has " + corners.size()
                            + " corners (only triangles and quads are supported)");
                }
                polys[i] = new int[corners.size()][3];
                for (int c = 0; c < corners.size(); c++) {
                    float[] idx = vec(corners.get(c), 3, pc + " polys[" + i + "][" + c + "]");
                    int[] lens = {positions.length, normals.length, uvs.length};
                    String[] kinds = {"position", "normal", "uv"};
                    for (int k = 0; k < 3; k++) {
                        int ix = (int) idx[k];
                        if (ix < 0 || ix >= lens[k]) {
                            throw new GeometryParseException(pc + ": polys[" + i + "][" + c + "] " + kinds[k]
                                    + " index " + ix + " out of range (0.." + (lens[k] - 1) + ")");
                        }
                        polys[i][c][k] = ix;
                    }
                }
            }
        } else if (pe.isJsonPrimitive() && pe.getAsJsonPrimitive().isString()) {
            String mode = pe.getAsString();
            int per;
            if (mode.equals("tri_list")) {
                per = 3;
            } else if (mode.equals("quad_list")) {
                per = 4;
            } else {
                throw new GeometryParseException(pc + ": polys \"" + mode
                        + "\" is neither an array nor tri_list/quad_list");
            }
            if (positions.length % per != 0) {
                throw new GeometryParseException(pc + ": " + mode + " needs a multiple of " + per
                        + " positions, got " + positions.length);
            }
            // Corner k reads normal k and uv k as well, so those lists must be as long as the positions.
            if (normals.length < positions.length || uvs.length < positions.length) {
                throw new GeometryParseException(pc + ": " + mode + " needs one normal and one uv per position ("
                        + positions.length + "), got " + normals.length + " normals and " + uvs.length + " uvs");
            }
            polys = new int[positions.length / per][per][3];
            for (int k = 0; k < positions.length; k++) {
                polys[k / per][k % per] = new int[] {k, k, k};
            }
        } else {
            throw new GeometryParseException(pc + ": \"polys\" must be an array or a string");
        }
        String[] skin = null;
        JsonElement se = p.get("skin");
        if (se != null && !se.isJsonNull()) {
            if (!se.isJsonArray() || se.getAsJsonArray().size() != positions.length) {
                throw new GeometryParseException(pc + ": \"skin\" must list one bone name per position ("
                        + positions.length + ")");
            }
            JsonArray sa = se.getAsJsonArray();
            skin = new String[sa.size()];
            for (int i = 0; i < sa.size(); i++) {
                skin[i] = sa.get(i).isJsonNull() ? null : sa.get(i).getAsString();
            }
        }
        return new RawGeometry.PolyMesh(normalized, positions, normals, uvs, polys, skin);
    }

    private static float[][] vecList(JsonObject p, String key, int n, String pc) {
        JsonElement e = p.get(key);
        if (e == null || e.isJsonNull()) {
            throw new GeometryParseException(pc + ": no \"" + key + "\"");
        }
        if (!e.isJsonArray()) {
            throw new GeometryParseException(pc + ": \"" + key + "\" must be an array");
        }
        JsonArray a = e.getAsJsonArray();
        float[][] out = new float[a.size()][];
        for (int i = 0; i < a.size(); i++) {
            out[i] = vec(a.get(i), n, pc + " " + key + "[" + i + "]");
        }
        return out;
    }

    private static float[] vecOr(JsonElement e, int n, String ctx, float[] fallback) {
        return e == null || e.isJsonNull() ? fallback : vec(e, n, ctx);
    }

    static float[] vec(JsonElement e, int n, String ctx) {
        if (e == null || !e.isJsonArray()) {
            throw new GeometryParseException(ctx + ": expected an array of " + n + " numbers");
        }
        JsonArray a = e.getAsJsonArray();
        if (a.size() != n) {
            throw new GeometryParseException(ctx + ": expected " + n + " numbers, got " + a.size());
        }
        float[] out = new float[n];
        for (int i = 0; i < n; i++) {
            JsonElement x = a.get(i);
            if (!x.isJsonPrimitive() || !x.getAsJsonPrimitive().isNumber()) {
                throw new GeometryParseException(ctx + "[" + i + "]: expected a number, got " + x);
            }
            float f = x.getAsFloat();
            if (!Float.isFinite(f)) {
                throw new GeometryParseException(ctx + "[" + i + "]: not a finite number");
            }
            out[i] = f;
        }
        return out;
    }

    private static float scalar(JsonObject o, String key, float fallback, String ctx) {
        Float f = optScalar(o, key, ctx);
        return f == null ? fallback : f;
    }

    private static Float optScalar(JsonObject o, String key, String ctx) {
        JsonElement e = o.get(key);
        if (e == null || e.isJsonNull()) {
            return null;
        }
        if (!e.isJsonPrimitive() || !e.getAsJsonPrimitive().isNumber()) {
            throw new GeometryParseException(ctx + ": \"" + key + "\" must be a number, got " + e);
        }
        float f = e.getAsFloat();
        if (!Float.isFinite(f)) {
            throw new GeometryParseException(ctx + ": \"" + key + "\" is not a finite number");
        }
        return f;
    }

    private static boolean flag(JsonObject o, String key, boolean fallback, String ctx) {
        JsonElement e = o.get(key);
        if (e == null || e.isJsonNull()) {
            return fallback;
        }
        if (!e.isJsonPrimitive()) {
            throw new GeometryParseException(ctx + ": \"" + key + "\" must be a boolean");
        }
        JsonPrimitive p = e.getAsJsonPrimitive();
        if (p.isBoolean()) {
            return p.getAsBoolean();
        }
        return p.isString() && p.getAsString().equalsIgnoreCase("true");
    }

    private static String text(JsonObject o, String key) {
        JsonElement e = o.get(key);
        return e != null && e.isJsonPrimitive() ? e.getAsString() : null;
    }
}
