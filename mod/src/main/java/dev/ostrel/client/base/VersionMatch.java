package dev.ostrel.client.base;

/**
 * Version tests by whole components: "26.1" matches "26.1", "26.1.2" and "26.1-rc1" but not
 * "26.10". A prefix ending in '.' ("1.11.") asks for at least one further component.
 */
public final class VersionMatch {
    private VersionMatch() {}

    /** Whether the version begins with the prefix, ending at a component boundary. */
    public static boolean startsWith(String version, String prefix) {
        if (version == null || version.isEmpty() || !version.startsWith(prefix)) {
            return false;
        }
        return boundaryAfter(version, prefix, 0);
    }

    /** Whether the text holds the fragment ending at a component boundary ("mc26.2" in "1.11.1+mc26.2"). */
    public static boolean containsComponent(String version, String fragment) {
        if (version == null) {
            return false;
        }
        for (int i = version.indexOf(fragment); i >= 0; i = version.indexOf(fragment, i + 1)) {
            if (boundaryAfter(version, fragment, i)) {
                return true;
            }
        }
        return false;
    }

    private static boolean boundaryAfter(String version, String part, int at) {
        if (part.isEmpty() || part.endsWith(".")) {
            return true;
        }
        int next = at + part.length();
        return next >= version.length() || !Character.isDigit(version.charAt(next));
    }

    /** Whether the version matches any of the prefixes. */
    public static boolean startsWithAny(String version, String... prefixes) {
        for (String p : prefixes) {
            if (startsWith(version, p)) {
                return true;
            }
        }
        return false;
    }
}
