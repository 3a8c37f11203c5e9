package net.minecraft.client.gui.screens;

import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.components.Button;
import net.minecraft.network.chat.Component;

/**
 * The stand-in's pause screen: the game's menu of buttons, "back to game" at the top and the rows below it,
 * centred on the screen in GUI pixels.
 */
public class PauseScreen extends Screen {
    private PauseScreen() {
        super(Component.translatable("menu.game"));
    }

    @Override
    void addGameWidgets() {
        int left = width / 2 - 102;
        int y = height / 4 + 8;
        add(Button.builder(Component.translatable("menu.returnToGame"), b -> Minecraft.getInstance().setScreen(null))
                .bounds(left, y, 204, 20).build());
        add(Button.builder(Component.translatable("gui.advancements"), b -> {}).bounds(left, y + 24, 98, 20).build());
        add(Button.builder(Component.translatable("gui.stats"), b -> {}).bounds(left + 106, y + 24, 98, 20).build());
        add(Button.builder(Component.translatable("menu.options"), b -> openOptions(this)).bounds(left, y + 48, 98, 20).build());
        add(Button.builder(Component.translatable("menu.shareToLan"), b -> {}).bounds(left + 106, y + 48, 98, 20).build());
        add(Button.builder(Component.translatable("menu.returnToMenu"), b -> Minecraft.getInstance().disconnect(new TitleScreen(), false))
                .bounds(left, y + 72, 204, 20).build());
    }
}
