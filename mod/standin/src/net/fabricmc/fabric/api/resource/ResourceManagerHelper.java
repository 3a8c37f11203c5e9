package net.fabricmc.fabric.api.resource;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.server.packs.PackType;

/** The event API's reload listener registration: the stand-in calls the client's listeners on each reload. */
public interface ResourceManagerHelper {
    static ResourceManagerHelper get(PackType type) {
        return listener -> StandinClient.addReloadListener(type, listener);
    }

    void registerReloadListener(IdentifiableResourceReloadListener listener);
}
