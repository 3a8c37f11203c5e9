package net.minecraft.client.gui.navigation;

public final class ScreenRectangle {
}
