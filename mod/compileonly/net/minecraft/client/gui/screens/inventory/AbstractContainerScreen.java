package net.minecraft.client.gui.screens.inventory;

import net.minecraft.client.gui.screens.Screen;
import net.minecraft.world.inventory.AbstractContainerMenu;
import net.minecraft.world.inventory.ContainerInput;
import net.minecraft.world.inventory.Slot;

public abstract class AbstractContainerScreen<T extends AbstractContainerMenu> extends Screen {
    protected Slot hoveredSlot;

    AbstractContainerScreen() {
        super(null);
    }

    public T getMenu() {
        throw new UnsupportedOperationException("compile-only");
    }

    protected void slotClicked(Slot slot, int slotId, int button, ContainerInput input) {
        throw new UnsupportedOperationException("compile-only");
    }
}
