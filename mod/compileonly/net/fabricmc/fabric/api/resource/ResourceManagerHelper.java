package net.fabricmc.fabric.api.resource;

import net.minecraft.server.packs.PackType;

public interface ResourceManagerHelper {
    static ResourceManagerHelper get(PackType type) {
        throw new UnsupportedOperationException("compile-only");
    }

    void registerReloadListener(IdentifiableResourceReloadListener listener);
}
