package dev.ostrel.standin.loader;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** What the loader reads from a mod's fabric.mod.json. */
public record ModMetadata(String id, String version, Path jar, Map<String, List<String>> entrypoints,
                          List<String> mixinConfigs, Map<String, String> depends, List<String> nestedJars) {

    public static ModMetadata parse(String json, Path jar) {
        JsonObject o = JsonParser.parseString(json).getAsJsonObject();
        if (!o.has("schemaVersion") || o.get("schemaVersion").getAsInt() != 1) {
            throw new IllegalArgumentException("unsupported schemaVersion in " + jar);
        }
        Map<String, List<String>> entrypoints = new LinkedHashMap<>();
        if (o.has("entrypoints")) {
            for (Map.Entry<String, JsonElement> e : o.getAsJsonObject("entrypoints").entrySet()) {
                entrypoints.put(e.getKey(), strings(e.getValue().getAsJsonArray()));
            }
        }
        List<String> mixins = new ArrayList<>();
        if (o.has("mixins")) {
            for (JsonElement m : o.getAsJsonArray("mixins")) {
                mixins.add(m.isJsonObject() ? m.getAsJsonObject().get("config").getAsString() : m.getAsString());
            }
        }
        Map<String, String> depends = new LinkedHashMap<>();
        if (o.has("depends")) {
            for (Map.Entry<String, JsonElement> e : o.getAsJsonObject("depends").entrySet()) {
                depends.put(e.getKey(), e.getValue().getAsString());
            }
        }
        List<String> jars = new ArrayList<>();
        if (o.has("jars")) {
            for (JsonElement j : o.getAsJsonArray("jars")) {
                jars.add(j.getAsJsonObject().get("file").getAsString());
            }
        }
        return new ModMetadata(o.get("id").getAsString(), o.get("version").getAsString(), jar, entrypoints, mixins,
                depends, jars);
    }

    private static List<String> strings(JsonArray a) {
        List<String> list = new ArrayList<>();
        for (JsonElement e : a) {
            list.add(e.isJsonObject() ? e.getAsJsonObject().get("value").getAsString() : e.getAsString());
        }
        return list;
    }
}
