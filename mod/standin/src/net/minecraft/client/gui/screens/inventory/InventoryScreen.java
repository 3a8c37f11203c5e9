package net.minecraft.client.gui.screens.inventory;

import net.minecraft.network.chat.Component;
import net.minecraft.world.inventory.AbstractContainerMenu;

/** The player's own inventory screen. */
class InventoryScreen extends AbstractContainerScreen<AbstractContainerMenu> {
    InventoryScreen(AbstractContainerMenu menu, Component title) {
        super(menu, title);
    }
}
