package dev.ostrel.client.features;

import java.util.Set;
import java.util.function.BiConsumer;

/** What the three lock sources share: settling the modules whose lock changed between two sets. */
final class LockSets {
    private LockSets() {}

    /** Calls settle(id, false) for every newly locked id and settle(id, true) for every released one. */
    static void settleChanges(Set<String> before, Set<String> after, BiConsumer<String, Boolean> settle) {
        for (String id : after) {
            if (!before.contains(id)) {
                settle.accept(id, false);
            }
        }
        for (String id : before) {
            if (!after.contains(id)) {
                settle.accept(id, true);
            }
        }
    }
}
