package dev.ostrel.client.api.cosmetics;

import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.IntPredicate;

/** Per-entity state maps of pieces, registered so entries of entities that left can be dropped. */
public final class AnimMaps {
    private AnimMaps() {}

    private static final List<Map<Integer, ?>> MAPS = new CopyOnWriteArrayList<>();

    public static <V> Map<Integer, V> create() {
        Map<Integer, V> map = new ConcurrentHashMap<>();
        MAPS.add(map);
        return map;
    }

    /** Removes the keys whose entity the level no longer knows; nothing happens without a level. */
    public static void sweep(IntPredicate levelKnows) {
        if (levelKnows == null) {
            return;
        }
        for (Map<Integer, ?> m : MAPS) {
            if (!m.isEmpty()) {
                m.keySet().removeIf(id -> !levelKnows.test(id));
            }
        }
    }

    public static void clear() {
        for (Map<Integer, ?> m : MAPS) {
            m.clear();
        }
    }
}
