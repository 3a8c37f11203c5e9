package dev.ostrel.client.fabric;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.ScreenPort;
import java.util.Map;
import java.util.Optional;
import java.util.function.UnaryOperator;
import net.minecraft.client.gui.screens.Screen;

/**
 * The game's screens as the mod's {@link ScreenPort.GameScreen}: a new screen passes through the mod's
 * screen rules; a rule may keep it, close it or put a screen of the mod's own in its place (shown as a game
 * screen). A screen of the mod's that the game is given is seen by the rules as itself.
 */
public final class GameScreens {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private GameScreens() {}

    /**
     * The kinds of the game's screens the mod acts on, by class name; any other screen's kind is its class's
     * simple name. Looked up by name through the screen's classes, so a class this game lacks links nothing.
     */
    private static final Map<String, String> KINDS = Map.of(
            "net.minecraft.client.gui.screens.TitleScreen", "title",
            "net.minecraft.client.gui.screens.PauseScreen", "pause",
            "net.minecraft.client.gui.screens.ConnectScreen", "connect");

    /** A game screen seen through the port: its class tells its kind. */
    record Wrapped(Screen screen) implements ScreenPort.GameScreen {
        @Override
        public String kind() {
            for (Class<?> c = screen.getClass(); c != null && c != Screen.class; c = c.getSuperclass()) {
                String kind = KINDS.get(c.getName());
                if (kind != null) {
                    return kind;
                }
            }
            return screen.getClass().getSimpleName();
        }

        @Override
        public String title() {
            return screen.getTitle().getString();
        }

        @Override
        public String className() {
            return screen.getClass().getName();
        }
    }

    public static Screen filter(Screen screen, UnaryOperator<Optional<ScreenPort.GameScreen>> rules) {
        Optional<ScreenPort.GameScreen> in = screen == null ? Optional.empty()
                : screen instanceof HostScreen host ? Optional.of(host.shown) : Optional.of(new Wrapped(screen));
        Optional<ScreenPort.GameScreen> out = rules.apply(in);
        if (out.isEmpty()) {
            return null;
        }
        if (out.get() instanceof Wrapped w) {
            return w.screen();
        }
        if (out.get() instanceof ScreenPort.ModScreen mod) {
            return screen instanceof HostScreen host && host.shown == mod ? screen
                    : new HostScreen(mod, dev.ostrel.client.platform.Platform.get().screens());
        }
        LOG.warnOnce("screens:replace", "Ostrel: screen {} cannot be replaced on this game yet",
                out.get().kind());
        return screen;
    }
}
