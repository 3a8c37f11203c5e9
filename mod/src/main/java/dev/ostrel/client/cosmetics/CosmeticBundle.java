package dev.ostrel.client.cosmetics;

import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.CopyOnWriteArrayList;

/** A named set of pieces worn together (one piece per slot it fills); the wardrobe offers each as a chip. */
public final class CosmeticBundle {
    private static final List<CosmeticBundle> ALL = new CopyOnWriteArrayList<>();

    private final String title;
    private final Loadout pieces;

    public CosmeticBundle(String title, Loadout pieces) {
        this.title = title;
        this.pieces = pieces;
    }

    /** Adds a bundle (a pack or the built-in set brings its own); a second one of the same title replaces it. */
    public static void register(CosmeticBundle bundle) {
        ALL.removeIf(b -> b.title.equals(bundle.title));
        ALL.add(bundle);
    }

    public static void clear() {
        ALL.clear();
    }

    public static List<CosmeticBundle> values() {
        return List.copyOf(ALL);
    }

    /** The bundle a piece belongs to, if any. */
    public static Optional<CosmeticBundle> of(String pieceId) {
        return ALL.stream().filter(b -> b.pieces.contains(pieceId)).findFirst();
    }

    public static Optional<CosmeticBundle> byTitle(String title) {
        return ALL.stream().filter(b -> b.title.equals(title)).findFirst();
    }

    public String title() {
        return title;
    }

    public int slotCount() {
        return pieces.size();
    }

    /** Whether every slot of the bundle is worn from it in {@code loadout}. */
    public boolean wornIn(Loadout loadout) {
        for (Map.Entry<CosmeticSlot, String> e : pieces.slots().entrySet()) {
            if (!loadout.idFor(e.getKey()).map(e.getValue()::equals).orElse(false)) {
                return false;
            }
        }
        return !pieces.isEmpty();
    }

    /** Puts the bundle's pieces on over the own loadout (other slots stay); the pieces put on. */
    public int wear() {
        Loadout l = CosmeticsManager.ownLoadout();
        for (Map.Entry<CosmeticSlot, String> e : pieces.slots().entrySet()) {
            l = l.with(e.getKey(), e.getValue());
        }
        CosmeticsManager.setEquipped(l);
        return pieces.size();
    }
}
