package dev.ostrel.client.fabric;

import java.util.Optional;

/** Reading one option of the game's command line ("--name value"). */
final class LaunchArguments {
    private LaunchArguments() {}

    /**
     * The value after the option's flag, empty when the flag is missing, is last, is followed by another flag,
     * or has a blank value.
     */
    static Optional<String> value(String[] arguments, String name) {
        if (arguments == null || name == null || name.isEmpty()) {
            return Optional.empty();
        }
        String flag = "--" + name;
        for (int i = 0; i < arguments.length; i++) {
            if (flag.equals(arguments[i])) {
                if (i + 1 >= arguments.length) {
                    return Optional.empty();
                }
                String v = arguments[i + 1];
                return v == null || v.isBlank() || v.startsWith("--") ? Optional.empty() : Optional.of(v);
            }
        }
        return Optional.empty();
    }
}
