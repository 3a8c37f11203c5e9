package dev.ostrel.client.cosmetics.packs;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.base.DevEnvironment;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.cosmetics.CosmeticsCatalog;
import dev.ostrel.client.store.ContentManifest;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.Executor;
import java.util.function.LongSupplier;
import java.util.function.Predicate;
import java.util.function.Supplier;
import java.util.stream.Stream;

/**
 * Fetching and accepting cosmetic packs. A pack is fetched only while some piece of it is needed
 * (the own loadout, a friend's, a preview or another player's); it is used only when its bytes
 * hash to the signed manifest's value, and its code items only when the manifest marks it as a
 * code pack.
 */
public final class PackData {
    public static final long REFUSED_MS = 60_000;
    public static final long HTTP_ERROR_MS = 10_000;
    public static final long NO_ANSWER_MS = 3_000;
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** Asks the service for a pack's bytes; the answer comes back through accept or denied. */
    public interface Fetcher {
        void fetchPackData(String packId, String dataPath);
    }

    /** Where installed pieces go and how the client thread runs installation. */
    public interface Installer {
        void install(String packId, List<Cosmetic> pieces);
    }

    private static volatile PackData global;

    private final Supplier<Optional<ContentManifest.Manifest>> manifest;
    private final Predicate<String> pieceNeeded;
    private final Predicate<String> installed;
    private final Fetcher fetcher;
    private final Installer installer;
    private final Executor clientThread;
    private final LongSupplier clock;
    private final dev.ostrel.client.platform.TextureRegistry textures;
    private final Supplier<String> gameVersion;
    private final Set<String> inFlight = ConcurrentHashMap.newKeySet();
    private final Map<String, Long> retryAt = new ConcurrentHashMap<>();
    private volatile int lastStatus;

    public PackData(Supplier<Optional<ContentManifest.Manifest>> manifest, Predicate<String> pieceNeeded,
            Predicate<String> installed, Fetcher fetcher, Installer installer, Executor clientThread, LongSupplier clock,
            dev.ostrel.client.platform.TextureRegistry textures, Supplier<String> gameVersion) {
        this.manifest = manifest;
        this.pieceNeeded = pieceNeeded;
        this.installed = installed;
        this.fetcher = fetcher;
        this.installer = installer;
        this.clientThread = clientThread;
        this.clock = clock;
        this.textures = textures;
        this.gameVersion = gameVersion;
    }

    public static void install(PackData p) {
        global = p;
    }

    public static Optional<PackData> get() {
        return Optional.ofNullable(global);
    }

    public int lastStatus() {
        return lastStatus;
    }

    private Optional<ContentManifest.PackMeta> meta(String packId) {
        return manifest.get().flatMap(m -> m.packs().stream().filter(p -> p.id().equals(packId)).findFirst());
    }

    /** The manifest pack listing a piece. */
    public Optional<String> packOf(String pieceId) {
        return manifest.get().flatMap(m -> m.packs().stream().filter(p -> p.items().contains(pieceId))
                .map(ContentManifest.PackMeta::id).findFirst());
    }

    /** Fetches a pack when it is listed, available, needed, not installed, not in flight and not blocked. */
    public boolean ensure(String packId) {
        Optional<ContentManifest.PackMeta> meta = meta(packId);
        if (meta.isEmpty() || !meta.get().available() || installed.test(packId) || inFlight.contains(packId)) {
            return false;
        }
        if (meta.get().items().stream().noneMatch(pieceNeeded)) {
            return false;
        }
        Long at = retryAt.get(packId);
        if (at != null && clock.getAsLong() < at) {
            return false;
        }
        if (!inFlight.add(packId)) {
            return false;
        }
        String path = meta.get().dataUrl();
        fetcher.fetchPackData(packId, path != null && path.startsWith("/v1/") ? path : "/v1/pack-data/" + packId);
        return true;
    }

    public void ensureAll() {
        manifest.get().ifPresent(m -> m.packs().forEach(p -> ensure(p.id())));
    }

    public void accept(String packId, byte[] bytes) {
        inFlight.remove(packId);
        lastStatus = 200;
        PackLoader.Parsed p;
        try {
            p = PackLoader.parse(bytes);
        } catch (PackLoader.PackException e) {
            refuse(packId, "unreadable: " + e.getMessage());
            return;
        }
        Optional<ContentManifest.PackMeta> meta = meta(packId);
        if (meta.isEmpty() || !p.id().equals(packId)) {
            refuse(packId, "names itself " + p.id());
            return;
        }
        String want = meta.get().contentHash();
        if (want == null || want.isEmpty() || !want.equalsIgnoreCase(p.contentHash())) {
            refuse(packId, "content hash " + p.contentHash() + " does not match the manifest's " + want);
            return;
        }
        if (p.hasCodeItems() && !meta.get().code()) {
            refuse(packId, "carries code items but the signed manifest does not mark it as a code pack");
            return;
        }
        Optional<String> why = PackLoader.incompatibility(p, gameVersion.get());
        if (why.isPresent()) {
            refuse(packId, why.get());
            return;
        }
        LOG.info("Ostrel packs: {} v{} received ({} KB, session copy{})", p.id(), p.version(), bytes.length / 1024,
                p.sessionMark() != null ? ", stamped" : "");
        boolean code = meta.get().code();
        clientThread.execute(() -> {
            try {
                installer.install(packId, PackLoader.install(p, textures, code));
                retryAt.remove(packId);
            } catch (OutOfMemoryError oom) {
                throw oom;
            } catch (RuntimeException e) {
                LOG.error("Ostrel packs: {} failed to install", packId, e);
                retryAt.put(packId, clock.getAsLong() + REFUSED_MS);
            }
        });
    }

    public void denied(String packId, int status) {
        inFlight.remove(packId);
        lastStatus = status;
        if (status <= 0) {
            retryAt.put(packId, clock.getAsLong() + NO_ANSWER_MS);
        } else {
            LOG.warn("Ostrel packs: {} fetch -> {}", packId, status);
            retryAt.put(packId, clock.getAsLong() + HTTP_ERROR_MS);
        }
    }

    private void refuse(String packId, String why) {
        LOG.warn("Ostrel packs: {} refused — {}", packId, why);
        retryAt.put(packId, clock.getAsLong() + REFUSED_MS);
    }

    /** Loads the unverified packs of a local folder; only in the mod loader's development environment. */
    public static void devLoadDir(Path dir) {
        if (!DevEnvironment.active()) {
            LOG.warn("Ostrel packs: -Dostrel.packs.dir ignored — loading unverified packs needs the mod loader's "
                    + "development environment");
            return;
        }
        if (!Files.isDirectory(dir)) {
            LOG.warn("Ostrel packs: DEV dir {} does not exist", dir);
            return;
        }
        try (Stream<Path> files = Files.list(dir)) {
            for (Path f : files.filter(x -> x.getFileName().toString().endsWith(".jar")).sorted().toList()) {
                PackLoader.Parsed p = PackLoader.parse(Files.readAllBytes(f));
                LOG.warn("Ostrel packs: DEV load of {} from disk (unverified) — {}", p.id(), f);
                CosmeticsCatalog.get().installPack(p.id(),
                        PackLoader.install(p, dev.ostrel.client.platform.Platform.get().textures(), true));
            }
        } catch (IOException | RuntimeException e) {
            LOG.error("Ostrel packs: DEV load failed", e);
        }
    }
}
