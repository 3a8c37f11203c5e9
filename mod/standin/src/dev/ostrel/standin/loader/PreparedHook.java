package dev.ostrel.standin.loader;

import java.util.List;

/**
 * One hook class of a configuration as the hook system prepared it, before any class of the game was
 * defined: the name the configuration lists, its full name, why it was refused (null when it was not), and
 * the target classes (binary names) its plugin accepted, in the order the hook names them.
 */
public record PreparedHook(String name, String className, String refusal, List<String> accepted) {
    public PreparedHook {
        accepted = List.copyOf(accepted);
    }
}
