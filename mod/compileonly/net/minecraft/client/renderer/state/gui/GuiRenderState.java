package net.minecraft.client.renderer.state.gui;

import net.minecraft.client.gui.navigation.ScreenRectangle;

public class GuiRenderState {
    private GuiRenderState() {}

    public boolean hasIntersection(Node node, ScreenRectangle bounds) {
        throw new UnsupportedOperationException("compile-only");
    }

    public static class Node {
        private Node() {}
    }
}
