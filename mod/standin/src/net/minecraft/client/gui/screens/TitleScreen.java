package net.minecraft.client.gui.screens;

import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.components.Button;
import net.minecraft.network.chat.Component;

/** The stand-in's title screen: the game's main menu buttons, and a screen others return to. */
public class TitleScreen extends Screen {
    public TitleScreen() {
        super(net.minecraft.network.chat.Component.literal("Minecraft"));
    }

    @Override
    void addGameWidgets() {
        int left = width / 2 - 100;
        int y = height / 4 + 48;
        add(Button.builder(Component.translatable("menu.singleplayer"), b -> {}).bounds(left, y, 200, 20).build());
        add(Button.builder(Component.translatable("menu.multiplayer"), b -> {}).bounds(left, y + 24, 200, 20).build());
        add(Button.builder(Component.translatable("menu.options"), b -> openOptions(this)).bounds(left, y + 72, 98, 20).build());
        add(Button.builder(Component.translatable("menu.quit"), b -> Minecraft.getInstance().stop())
                .bounds(left + 102, y + 72, 98, 20).build());
    }
}
