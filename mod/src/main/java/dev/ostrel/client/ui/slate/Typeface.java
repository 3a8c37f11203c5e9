package dev.ostrel.client.ui.slate;

import java.io.IOException;
import java.io.InputStream;
import java.util.List;

/** The screen toolkit's font faces. */
public final class Typeface {
    private Typeface() {}

    public static final List<String> FACES = List.of("/assets/brunde/font/inter-regular.otf",
            "/assets/brunde/font/inter-medium.otf", "/assets/brunde/font/inter-semibold.otf");
    private static volatile int loaded;

    /** Reads the font faces ahead of first use. */
    public static void warmUp() {
        int n = 0;
        for (String face : FACES) {
            try (InputStream in = Typeface.class.getResourceAsStream(face)) {
                if (in != null && in.readAllBytes().length > 0) {
                    n++;
                }
            } catch (IOException ignored) {
                // a face that cannot be read falls back to the game font when drawn
            }
        }
        loaded = n;
    }

    public static int loaded() {
        return loaded;
    }
}
