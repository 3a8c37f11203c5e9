package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.ResourceReloads;
import java.util.concurrent.atomic.AtomicBoolean;
import net.fabricmc.fabric.api.resource.v1.ResourceLoader;
import net.minecraft.resources.Identifier;
import net.minecraft.server.packs.PackType;
import net.minecraft.server.packs.resources.ResourceManager;
import net.minecraft.server.packs.resources.ResourceManagerReloadListener;

/**
 * Client resource reload listeners through the event API's resource loader, each under its own id. Each
 * runs its prepare and apply steps on the client thread when the game reloads its resources; a step that
 * throws is logged once and skipped, so a reload never fails because of the mod.
 */
final class FabricResourceReloads implements ResourceReloads {
    private final LogPort log;

    FabricResourceReloads(LogPort log) {
        this.log = log;
    }

    @Override
    public void register(String id, Runnable prepare, Runnable apply) {
        PortBinding.register("the reload listener " + id, () -> ResourceLoader.get(PackType.CLIENT_RESOURCES)
                .registerReloadListener(Identifier.parse(id), new Listener(id, prepare, apply, log)), log);
    }

    /** A listener that does all its work in the reload's apply stage, on the client thread. */
    private record Listener(String name, Runnable prepare, Runnable apply, LogPort log)
            implements ResourceManagerReloadListener {
        private static final AtomicBoolean WARNED = new AtomicBoolean();

        @Override
        public void onResourceManagerReload(ResourceManager resourceManager) {
            try {
                prepare.run();
                apply.run();
            } catch (RuntimeException | LinkageError e) {
                if (WARNED.compareAndSet(false, true)) {
                    log.log("ostrel", LogPort.Level.WARN, "Ostrel: reload listener " + name + " failed: " + e, null);
                }
            }
        }
    }
}
