package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.ClipboardPort;
import dev.ostrel.client.platform.LogPort;
import java.util.List;
import java.util.Optional;
import net.minecraft.client.Minecraft;

/**
 * The clipboard through the game's keyboard handler. The game offers text only, so images go to the
 * fallback; before the client exists, or once a member is missing in this game, the fallback answers.
 */
final class FabricClipboard implements ClipboardPort, PartlyBound {
    private final ClipboardPort fallback;
    private final GameCalls calls;

    FabricClipboard(ClipboardPort fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("clipboard", log);
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("clipboard: images");
    }

    @Override
    public Optional<String> text() {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            return client == null ? null : Optional.ofNullable(client.keyboardHandler.getClipboard());
        }, fallback::text);
    }

    @Override
    public void setText(String text) {
        boolean done = calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            if (client == null) {
                return null;
            }
            client.keyboardHandler.setClipboard(text);
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
        if (!done) {
            fallback.setText(text);
        }
    }

    @Override
    public boolean setImage(int width, int height, int[] argb) {
        return fallback.setImage(width, height, argb);
    }
}
