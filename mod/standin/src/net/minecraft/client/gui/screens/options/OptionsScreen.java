package net.minecraft.client.gui.screens.options;

import dev.ostrel.standin.game.GameInternals;
import java.nio.file.Path;
import java.util.function.Consumer;
import net.minecraft.client.Minecraft;
import net.minecraft.client.Options;
import net.minecraft.client.gui.components.AbstractWidget;
import net.minecraft.client.gui.components.Button;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.gui.screens.packs.PackSelectionScreen;
import net.minecraft.network.chat.Component;
import net.minecraft.server.packs.repository.PackRepository;

/**
 * The stand-in's options screen, opened from the title and pause menus: its video settings button opens the
 * game's video settings screen over it, its resource-pack button the pack selection screen under the
 * resource packs' title (whose close comes back here); Escape goes back to the screen that opened it.
 */
class OptionsScreen extends Screen {
    private final Screen lastScreen;
    private final Options options;

    OptionsScreen(Screen lastScreen, Options options) {
        super(Component.translatable("options.title"));
        this.lastScreen = lastScreen;
        this.options = options;
        GameInternals.setField(Screen.class, this, "closeAction",
                (Runnable) () -> Minecraft.getInstance().setScreen(lastScreen));
    }

    @Override
    protected void init() {
        Minecraft minecraft = Minecraft.getInstance();
        int left = width / 2 - 155;
        int y = height / 6 + 42;
        add(Button.builder(Component.translatable("options.video"),
                b -> minecraft.setScreen(new VideoSettingsScreen(this, minecraft, options)))
                .bounds(left, y + 24, 150, 20).build());
        add(Button.builder(Component.translatable("options.resourcepack"), b -> minecraft.setScreen(
                GameInternals.construct(PackSelectionScreen.class,
                        new Class<?>[] {PackRepository.class, Consumer.class, Path.class, Component.class},
                        minecraft.getResourcePackRepository(), (Consumer<PackRepository>) r -> minecraft.setScreen(this),
                        null, // the stand-in's repository reads the pack folder itself
                        Component.translatable("resourcePack.title")))).bounds(left, y + 72, 150, 20).build());
    }

    /** A widget of this screen, through the screen's own list (kept to the screens' package). */
    private void add(AbstractWidget widget) {
        GameInternals.call(Screen.class, this, "add", new Class<?>[] {AbstractWidget.class}, widget);
    }
}
