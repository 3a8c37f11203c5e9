package net.minecraft.client.gui.screens.inventory;

import net.minecraft.network.chat.Component;
import net.minecraft.world.inventory.AbstractContainerMenu;

/** A chest's screen. */
class ContainerScreen extends AbstractContainerScreen<AbstractContainerMenu> {
    ContainerScreen(AbstractContainerMenu menu, Component title) {
        super(menu, title);
    }
}
