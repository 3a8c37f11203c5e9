package dev.ostrel.client.base;

import dev.ostrel.client.platform.Platform;

/**
 * Whether developer-only paths (unverified local packs, endpoint overrides, the insecure presence
 * switch) may open. Only the mod loader's own development environment counts: "-Dostrel.dev=true"
 * is a user-settable JVM argument, so on its own it opens nothing.
 */
public final class DevEnvironment {
    private DevEnvironment() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");

    public static boolean active() {
        boolean loader = Platform.get().loader().isDevelopment();
        if (!loader && "true".equals(System.getProperty("ostrel.dev"))) {
            LOG.warnOnce("dev-flag-alone", "Ostrel: -Dostrel.dev=true ignored — developer paths need the mod loader's "
                    + "development environment");
        }
        return loader;
    }
}
