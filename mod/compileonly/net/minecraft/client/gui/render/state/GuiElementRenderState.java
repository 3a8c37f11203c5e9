package net.minecraft.client.gui.render.state;

public interface GuiElementRenderState {
}
