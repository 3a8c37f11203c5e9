package dev.ostrel.client.platform;

/** Dynamic textures the mod uploads (ARGB pixels, row-major). */
public interface TextureRegistry {
    void register(String id, int width, int height, int[] argb);

    void release(String id);

    boolean has(String id);
}
