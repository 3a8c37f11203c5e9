package dev.ostrel.standin.game;

import dev.ostrel.client.platform.Platform;

/** Test probe: a local system line with a link, then an action-bar message, through the mod's chat port. */
public final class StandinChatProbe {
    private StandinChatProbe() {}

    public static void say() {
        Platform.get().chat().systemLine("Pick up where you left: ", "open", "/ostrel open", "Opens the menu");
        Platform.get().chat().actionBar("Saved");
    }
}
