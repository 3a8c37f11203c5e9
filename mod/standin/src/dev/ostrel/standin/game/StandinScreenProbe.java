package dev.ostrel.standin.game;

import dev.ostrel.client.ui.GameMainScreen;
import dev.ostrel.client.ui.GameSubScreens;
import dev.ostrel.client.ui.OstrelScreen;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import net.fabricmc.fabric.api.client.screen.v1.Screens;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.components.AbstractWidget;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.gui.screens.packs.PackSelectionScreen;
import net.minecraft.network.chat.Component;
import net.minecraft.server.packs.repository.PackRepository;
import net.minecraft.network.chat.contents.TranslatableContents;

/**
 * Test probes for the mod's screens in the loaded game: each opens a screen the way the mod's own keys
 * and buttons do, and the readers tell what the game's client holds as its screen.
 */
public final class StandinScreenProbe {
    private StandinScreenProbe() {}

    public static void openMain() {
        GameMainScreen.open();
    }

    public static void openHudEditor() {
        GameSubScreens.hudEditor(null);
    }

    public static void openWardrobe() {
        GameMainScreen.show(OstrelScreen.cosmetics(GameMainScreen.host(), "head"));
    }

    public static void openEmoteWheel() {
        GameMainScreen.emoteKey();
    }

    /**
     * Opens a world's data-pack screen the way the game's world creation does: the pack selection screen
     * under the data packs' title, whose close goes back to the screen it was opened over.
     */
    public static void openDataPacks() {
        Minecraft minecraft = Minecraft.getInstance();
        Screen back = minecraft.screen;
        minecraft.setScreen(GameInternals.construct(PackSelectionScreen.class,
                new Class<?>[] {PackRepository.class, Consumer.class, Path.class, Component.class},
                minecraft.getResourcePackRepository(), (Consumer<PackRepository>) r -> minecraft.setScreen(back),
                null, Component.translatable("dataPack.title")));
    }

    /** The class of the client's screen, or null when the game shows none. */
    public static String gameScreenClass() {
        Screen s = Minecraft.getInstance().screen;
        return s == null ? null : s.getClass().getName();
    }

    /** The client's screen's widgets in their order, each "key x,y wxh" (a plain message as its text). */
    public static List<String> widgets() {
        List<String> out = new ArrayList<>();
        Screen s = Minecraft.getInstance().screen;
        if (s != null) {
            for (AbstractWidget w : Screens.getWidgets(s)) {
                String key = w.getMessage().getContents() instanceof TranslatableContents t ? t.getKey()
                        : w.getMessage().getString();
                out.add(key + " " + w.getX() + "," + w.getY() + " " + GameInternals.field(w, "width") + "x"
                        + GameInternals.field(w, "height"));
            }
        }
        return out;
    }
}
