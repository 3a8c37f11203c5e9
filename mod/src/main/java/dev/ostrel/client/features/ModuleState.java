package dev.ostrel.client.features;

import com.google.gson.JsonElement;
import java.util.LinkedHashMap;
import java.util.Map;

/** The stored state of one entry of features.json. */
public final class ModuleState {
    /** Null when unset. */
    public Boolean enabled;
    /** Null when no placement is stored. */
    public WidgetPlacement placement;
    public final Map<String, String> options = new LinkedHashMap<>();
    /** Members of the entry that this build does not know, kept as they were read. */
    final Map<String, JsonElement> unknown = new LinkedHashMap<>();

    ModuleState copy() {
        ModuleState c = new ModuleState();
        c.enabled = enabled;
        c.placement = placement == null ? null : placement.copy();
        c.options.putAll(options);
        unknown.forEach((k, v) -> c.unknown.put(k, v.deepCopy()));
        return c;
    }
}
