package net.fabricmc.fabric.api.resource.v1;

import dev.ostrel.standin.game.StandinClient;
import net.minecraft.resources.Identifier;
import net.minecraft.server.packs.PackType;
import net.minecraft.server.packs.resources.PreparableReloadListener;

/** The event API's reload listener registration: the stand-in calls the client's listeners on each reload. */
public interface ResourceLoader {
    static ResourceLoader get(PackType type) {
        return (id, listener) -> StandinClient.addReloadListener(type, id, listener);
    }

    void registerReloadListener(Identifier id, PreparableReloadListener listener);
}
