package dev.ostrel.testing;

import dev.ostrel.client.platform.TextureRegistry;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** A texture registry that keeps the size of every texture registered with it. */
public final class RecordingTextures implements TextureRegistry {
    public final Map<String, int[]> registered = new ConcurrentHashMap<>();
    /** Every registration in order, as "id WIDTHxHEIGHT". */
    public final java.util.List<String> registrations = new java.util.concurrent.CopyOnWriteArrayList<>();

    @Override
    public void register(String id, int width, int height, int[] argb) {
        registered.put(id, new int[] {width, height});
        registrations.add(id + " " + width + "x" + height);
    }

    @Override
    public void release(String id) {
        registered.remove(id);
    }

    @Override
    public boolean has(String id) {
        return registered.containsKey(id);
    }
}
