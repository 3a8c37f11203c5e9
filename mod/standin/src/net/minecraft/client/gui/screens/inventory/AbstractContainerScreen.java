package net.minecraft.client.gui.screens.inventory;

import dev.ostrel.standin.game.GameInternals;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.network.chat.Component;
import net.minecraft.world.inventory.AbstractContainerMenu;
import net.minecraft.world.inventory.ContainerInput;
import net.minecraft.world.inventory.Slot;

/**
 * The stand-in's container screen: a menu shown with the slot under the mouse; a slot click is handed to
 * the menu as the game's click handling does (the stand-in applies left-click pick-ups).
 */
public abstract class AbstractContainerScreen<T extends AbstractContainerMenu> extends Screen {
    protected Slot hoveredSlot;
    private final T menu;

    AbstractContainerScreen(T menu, Component title) {
        super(title);
        this.menu = menu;
    }

    public T getMenu() {
        return menu;
    }

    protected void slotClicked(Slot slot, int slotId, int button, ContainerInput input) {
        if (input == ContainerInput.PICKUP && button == 0) {
            GameInternals.call(AbstractContainerMenu.class, menu, "pickUp", new Class<?>[] {int.class}, slotId);
        }
    }
}
