package dev.ostrel.client.emotes.mesh;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import java.math.BigDecimal;
import java.math.RoundingMode;
import java.util.ArrayList;
import java.util.List;

/** The text form of a mesh (.cmesh.json): writing with a fixed layout, reading with validation. */
public final class CMeshText {
    private CMeshText() {}

    /** Up to 6 decimals, trailing zeros and point removed; "0" for anything that rounds to zero. */
    public static String number(double v) {
        BigDecimal d = new BigDecimal(v).setScale(6, RoundingMode.HALF_UP).stripTrailingZeros();
        if (d.signum() == 0) {
            return "0";
        }
        return d.toPlainString();
    }

    public static String write(CMesh m) {
        StringBuilder sb = new StringBuilder();
        sb.append("{\n");
        sb.append("  \"format_version\": 1,\n");
        sb.append("  \"rig\": \"brunde\",\n");
        sb.append("  \"variant\": \"").append(m.variant).append("\",\n");
        sb.append("  \"texture\": { \"width\": ").append(m.textureWidth).append(", \"height\": ")
                .append(m.textureHeight).append(" },\n");
        sb.append("  \"vertex_count\": ").append(m.vertexCount).append(",\n");
        sb.append("  \"face_count\": ").append(m.faceCount()).append(",\n");
        flat(sb, "  ", "vertices", m.positions, 3);
        sb.append(",\n");
        flat(sb, "  ", "normals", m.normals, 3);
        sb.append(",\n");
        flat(sb, "  ", "uvs", m.uvs, 2);
        sb.append(",\n");
        sb.append("  \"weights\": {\n    \"per_vertex\": 4,\n");
        flat(sb, "    ", "bones", floats(m.bones), 4);
        sb.append(",\n");
        flat(sb, "    ", "values", m.weights, 4);
        sb.append("\n  },\n");
        sb.append("  \"faces\": {\n    \"size\": 4,\n");
        flat(sb, "    ", "indices", floats(m.faces), 4);
        sb.append("\n  },\n");
        sb.append("  \"layers\": [\n");
        for (int i = 0; i < m.layers.size(); i++) {
            CMesh.Layer l = m.layers.get(i);
            sb.append("    { \"name\": \"").append(l.name()).append("\", \"first\": ").append(l.first())
                    .append(", \"count\": ").append(l.count()).append(" }").append(i + 1 < m.layers.size() ? ",\n" : "\n");
        }
        sb.append("  ]\n}\n");
        return sb.toString();
    }

    private static float[] floats(int[] a) {
        float[] out = new float[a.length];
        for (int i = 0; i < a.length; i++) {
            out[i] = a[i];
        }
        return out;
    }

    private static void flat(StringBuilder sb, String indent, String key, float[] a, int group) {
        sb.append(indent).append('"').append(key).append("\": [\n");
        for (int i = 0; i < a.length; i += group) {
            sb.append(indent).append("  ");
            for (int k = 0; k < group; k++) {
                if (k > 0) {
                    sb.append(", ");
                }
                sb.append(number(a[i + k]));
            }
            sb.append(i + group < a.length ? ",\n" : "\n");
        }
        sb.append(indent).append(']');
    }

    public static CMesh read(String text, String source) throws CMesh.MeshException {
        JsonObject o;
        try {
            JsonElement e = JsonParser.parseString(text);
            if (!e.isJsonObject()) {
                throw new CMesh.MeshException(source + ": missing object root");
            }
            o = e.getAsJsonObject();
        } catch (com.google.gson.JsonParseException e) {
            throw new CMesh.MeshException(source + ": " + e.getMessage());
        }
        double version = num(o, "format_version", source);
        if (version != 1) {
            throw new CMesh.MeshException(source + ": format_version " + CMeshText.number(version) + ", expected 1");
        }
        String rig = str(o, "rig", source);
        if (!"brunde".equals(rig)) {
            throw new CMesh.MeshException(source + ": rig \"" + rig + "\", expected \"brunde\"");
        }
        String variant = str(o, "variant", source);
        JsonObject tex = obj(o, "texture", source);
        JsonObject weights = obj(o, "weights", source);
        if (num(weights, "per_vertex", source) != 4) {
            throw new CMesh.MeshException(source + ": weights.per_vertex must be 4");
        }
        JsonObject faces = obj(o, "faces", source);
        if (num(faces, "size", source) != 4) {
            throw new CMesh.MeshException(source + ": faces.size must be 4");
        }
        List<CMesh.Layer> layers = new ArrayList<>();
        for (JsonElement l : arr(o, "layers", source)) {
            JsonObject lo = l.getAsJsonObject();
            layers.add(new CMesh.Layer(str(lo, "name", source), (int) num(lo, "first", source),
                    (int) num(lo, "count", source)));
        }
        try {
            return CMesh.of(variant, (int) num(tex, "width", source), (int) num(tex, "height", source),
                    floats(arr(o, "vertices", source)), floats(arr(o, "normals", source)), floats(arr(o, "uvs", source)),
                    ints(arr(weights, "bones", source)), floats(arr(weights, "values", source)),
                    ints(arr(faces, "indices", source)), layers);
        } catch (CMesh.MeshException e) {
            throw new CMesh.MeshException(source + ": " + e.getMessage());
        }
    }

    private static float[] floats(JsonArray a) {
        float[] out = new float[a.size()];
        for (int i = 0; i < out.length; i++) {
            out[i] = a.get(i).getAsFloat();
        }
        return out;
    }

    private static int[] ints(JsonArray a) {
        int[] out = new int[a.size()];
        for (int i = 0; i < out.length; i++) {
            out[i] = a.get(i).getAsInt();
        }
        return out;
    }

    private static JsonObject obj(JsonObject o, String key, String source) throws CMesh.MeshException {
        if (!o.has(key) || !o.get(key).isJsonObject()) {
            throw new CMesh.MeshException(source + ": missing object " + key);
        }
        return o.getAsJsonObject(key);
    }

    private static JsonArray arr(JsonObject o, String key, String source) throws CMesh.MeshException {
        if (!o.has(key) || !o.get(key).isJsonArray()) {
            throw new CMesh.MeshException(source + ": missing array " + key);
        }
        return o.getAsJsonArray(key);
    }

    private static double num(JsonObject o, String key, String source) throws CMesh.MeshException {
        if (!o.has(key) || !o.get(key).isJsonPrimitive() || !o.get(key).getAsJsonPrimitive().isNumber()) {
            throw new CMesh.MeshException(source + ": missing number " + key);
        }
        return o.get(key).getAsDouble();
    }

    private static String str(JsonObject o, String key, String source) throws CMesh.MeshException {
        if (!o.has(key) || !o.get(key).isJsonPrimitive() || !o.get(key).getAsJsonPrimitive().isString()) {
            throw new CMesh.MeshException(source + ": missing string " + key);
        }
        return o.get(key).getAsString();
    }
}
