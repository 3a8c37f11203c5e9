package dev.ostrel.client.fabric;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.ScreenPort;
import java.util.Map;
import java.util.Optional;
import java.util.function.UnaryOperator;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.network.chat.contents.TranslatableContents;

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
            "net.minecraft.client.gui.screens.ConnectScreen", "connect",
            "net.minecraft.client.gui.screens.options.VideoSettingsScreen", "options.video");

    /**
     * The kinds of the game's screens whose one class serves more than one screen, by class name and then by
     * the translation key of the title the game opens it with: the pack selection screen is the resource-pack
     * screen under "resourcePack.title" and a world's data-pack screen under "dataPack.title" (that one, as
     * any other title, keeps the class's simple name).
     */
    private static final Map<String, Map<String, String>> TITLED_KINDS = Map.of(
            "net.minecraft.client.gui.screens.packs.PackSelectionScreen", Map.of("resourcePack.title", "packs"));

    /**
     * A game screen seen through the port: its class (and for a shared class its title) tells its kind; the
     * screen the client showed when the game opened this one is the one it goes back to.
     */
    record Wrapped(Screen screen, Screen opener) implements ScreenPort.GameScreen {
        Wrapped(Screen screen) {
            this(screen, null);
        }

        @Override
        public String kind() {
            for (Class<?> c = screen.getClass(); c != null && c != Screen.class; c = c.getSuperclass()) {
                String kind = KINDS.get(c.getName());
                if (kind != null) {
                    return kind;
                }
                Map<String, String> byTitle = TITLED_KINDS.get(c.getName());
                if (byTitle != null) {
                    kind = byTitle.get(titleKey(screen));
                    if (kind != null) {
                        return kind;
                    }
                }
            }
            return screen.getClass().getSimpleName();
        }

        @Override
        public Optional<ScreenPort.GameScreen> parent() {
            if (opener == null || opener == screen) {
                return Optional.empty();
            }
            return Optional.of(opener instanceof HostScreen host ? host.shown : new Wrapped(opener));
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

    /** The screen the client shows before a new one is set; none before the client is made. */
    private static Screen shownNow() {
        Minecraft client = Minecraft.getInstance();
        return client == null ? null : client.screen;
    }

    /** The translation key of the screen's title; empty for a title of plain text. */
    private static String titleKey(Screen screen) {
        return screen.getTitle() != null && screen.getTitle().getContents() instanceof TranslatableContents t
                ? t.getKey() : "";
    }

    public static Screen filter(Screen screen, UnaryOperator<Optional<ScreenPort.GameScreen>> rules) {
        Optional<ScreenPort.GameScreen> in = screen == null ? Optional.empty()
                : screen instanceof HostScreen host ? Optional.of(host.shown)
                : Optional.of(new Wrapped(screen, shownNow()));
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
