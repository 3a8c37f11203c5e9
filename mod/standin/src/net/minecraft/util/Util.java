package net.minecraft.util;

import dev.ostrel.standin.game.StandinClient;

/** The game's own time source and operating-system helpers, answered by the stand-in's client. */
public class Util {
    private Util() {}

    /** The game's monotonic time: the stand-in's clock (a manual one when the test or the frame clock drives it). */
    public static long getNanos() {
        return StandinClient.nanoTime();
    }

    public static long getEpochMillis() {
        return StandinClient.epochMillis();
    }

    public static OS getPlatform() {
        return OS.OSX;
    }

    /** The operating system's helpers; the stand-in's one notes what it was asked to open. */
    public enum OS {
        OSX;

        public void openUri(String uri) {
            StandinClient.openUri(uri);
        }
    }
}
