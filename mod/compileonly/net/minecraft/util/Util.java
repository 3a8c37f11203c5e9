package net.minecraft.util;

public class Util {
    private Util() {
        throw new UnsupportedOperationException("compile-only");
    }

    public static long getNanos() {
        throw new UnsupportedOperationException("compile-only");
    }

    public static long getEpochMillis() {
        throw new UnsupportedOperationException("compile-only");
    }

    public static OS getPlatform() {
        throw new UnsupportedOperationException("compile-only");
    }

    public enum OS {
        OSX;

        public void openUri(String uri) {
            throw new UnsupportedOperationException("compile-only");
        }
    }
}
