package dev.ostrel.client.cosmetics;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.cosmetics.data.CosmeticStub;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/**
 * The known pieces: the mod's own data pieces, installed packs' pieces and the ids the accepted
 * content manifest lists (as stubs until their code arrives). Readers see the derived map whole.
 */
public final class CosmeticsCatalog {
    private static final CosmeticsCatalog GLOBAL = new CosmeticsCatalog();

    private final Map<String, Cosmetic> builtin = new LinkedHashMap<>();
    private final Map<String, List<Cosmetic>> packs = new LinkedHashMap<>();
    private Map<String, CosmeticSlot> listing = Map.of();
    private final Set<String> hidden = ConcurrentHashMap.newKeySet();
    private volatile Map<String, Cosmetic> byId = Map.of();
    private volatile List<Cosmetic> all = List.of();

    public static CosmeticsCatalog get() {
        return GLOBAL;
    }

    public synchronized void applyListing(Map<String, CosmeticSlot> items) {
        listing = Collections.unmodifiableMap(new LinkedHashMap<>(items));
        rebuild();
    }

    public synchronized void installBuiltinData(List<? extends Cosmetic> pieces) {
        for (Cosmetic c : pieces) {
            builtin.putIfAbsent(c.id(), c);
        }
        rebuild();
    }

    /** A reinstalled pack replaces its pieces; the shared compile cache is dropped so its scripts compile anew. */
    public synchronized void installPack(String packId, List<? extends Cosmetic> pieces) {
        if (packs.containsKey(packId)) {
            dev.ostrel.client.avatar.AvatarScripts.shared().parser().clearCache();
        }
        packs.put(packId, List.copyOf(pieces));
        rebuild();
    }

    public synchronized boolean isInstalled(String packId) {
        return packs.containsKey(packId);
    }

    public void markHidden(String id) {
        hidden.add(id);
    }

    public boolean isHidden(String id) {
        return hidden.contains(id);
    }

    public Optional<Cosmetic> byId(String id) {
        return id == null ? Optional.empty() : Optional.ofNullable(byId.get(id));
    }

    public static boolean isStub(Cosmetic c) {
        return c instanceof CosmeticStub;
    }

    /** Known and not a stub. */
    public boolean hasCode(String id) {
        Cosmetic c = id == null ? null : byId.get(id);
        return c != null && !isStub(c);
    }

    public List<Cosmetic> all() {
        return all;
    }

    private void rebuild() {
        Map<String, Cosmetic> fromPacks = new LinkedHashMap<>();
        for (List<Cosmetic> list : packs.values()) {
            for (Cosmetic c : list) {
                fromPacks.putIfAbsent(c.id(), c);
            }
        }
        Map<String, Cosmetic> result = new LinkedHashMap<>(builtin);
        listing.forEach((id, slot) -> {
            if (!result.containsKey(id) && slot != null) {
                Cosmetic p = fromPacks.get(id);
                result.put(id, p != null ? p : new CosmeticStub(id, slot));
            }
        });
        fromPacks.forEach(result::putIfAbsent);
        byId = Collections.unmodifiableMap(result);
        all = List.copyOf(new ArrayList<>(result.values()));
    }
}
