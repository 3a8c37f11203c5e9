package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.ResourceReloads;
import java.util.concurrent.atomic.AtomicBoolean;
import net.fabricmc.fabric.api.resource.ResourceManagerHelper;
import net.fabricmc.fabric.api.resource.SimpleSynchronousResourceReloadListener;
import net.minecraft.resources.Identifier;
import net.minecraft.server.packs.PackType;
import net.minecraft.server.packs.resources.ResourceManager;

/**
 * Client resource reload listeners through the event API. Each runs its prepare and apply steps on the
 * client thread when the game reloads its resources; a step that throws is logged once and skipped, so
 * a reload never fails because of the mod.
 */
final class FabricResourceReloads implements ResourceReloads {
    private final LogPort log;

    FabricResourceReloads(LogPort log) {
        this.log = log;
    }

    @Override
    public void register(String id, Runnable prepare, Runnable apply) {
        PortBinding.register("the reload listener " + id, () -> ResourceManagerHelper.get(PackType.CLIENT_RESOURCES)
                .registerReloadListener(new Listener(Identifier.parse(id), id, prepare, apply, log)), log);
    }

    private record Listener(Identifier fabricId, String name, Runnable prepare, Runnable apply, LogPort log)
            implements SimpleSynchronousResourceReloadListener {
        private static final AtomicBoolean WARNED = new AtomicBoolean();

        @Override
        public Identifier getFabricId() {
            return fabricId;
        }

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
