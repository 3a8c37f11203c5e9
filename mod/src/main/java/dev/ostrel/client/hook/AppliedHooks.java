package dev.ostrel.client.hook;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Predicate;

/**
 * Which listed hooks this game took. The configurations' plugins note each hook they choose for a target
 * and each hook the hook system applied (its post-apply call); the client start names the chosen hooks
 * that bound to nothing. Hook names are the hook classes' simple names.
 */
public final class AppliedHooks {
    private static final Map<String, Set<String>> CHOSEN = new ConcurrentHashMap<>();
    private static final Set<String> APPLIED = ConcurrentHashMap.newKeySet();

    private AppliedHooks() {}

    /** The simple name of a hook class given by its binary name. */
    public static String hookName(String className) {
        return className.substring(className.lastIndexOf('.') + 1);
    }

    /** The plugin chose the hook for the target class (binary name). */
    public static void chosen(String hook, String targetClass) {
        CHOSEN.computeIfAbsent(hook, k -> ConcurrentHashMap.newKeySet()).add(targetClass);
    }

    /** The hook system applied the hook to one of its targets. */
    public static void applied(String hook) {
        APPLIED.add(hook);
    }

    /** Whether a plugin chose the hook for any target: its version and mod gates let it in on this game. */
    public static boolean isChosen(String hook) {
        return CHOSEN.containsKey(hook);
    }

    public static boolean isApplied(String hook) {
        return APPLIED.contains(hook);
    }

    /**
     * Whether the hook is in place on this game: a plugin chose it and the hook system applied it, or one
     * of the targets it was chosen for is a class of the game (it applies when that class loads).
     */
    public static boolean taken(String hook, Predicate<String> gameHasClass) {
        Set<String> targets = CHOSEN.get(hook);
        return APPLIED.contains(hook) || targets != null && targets.stream().anyMatch(gameHasClass);
    }

    /**
     * The chosen hooks that were not applied and none of whose targets the game has, sorted. A hook whose
     * target exists but is not loaded yet still applies when it loads, so it is not named.
     */
    public static List<String> notTaken(Predicate<String> gameHasClass) {
        List<String> names = new ArrayList<>();
        for (Map.Entry<String, Set<String>> e : new TreeMap<>(CHOSEN).entrySet()) {
            if (!APPLIED.contains(e.getKey()) && e.getValue().stream().noneMatch(gameHasClass)) {
                names.add(e.getKey());
            }
        }
        return names;
    }

    /** Forgets everything (a new game in the same process). */
    public static void clear() {
        CHOSEN.clear();
        APPLIED.clear();
    }
}
