package dev.ostrel.client.platform;

import java.util.List;
import java.util.Optional;

/** The container screen the player has open: its menu's slots, the slot under the mouse and slot clicks. */
public interface ContainerPort {
    ContainerPort NONE = Optional::empty;

    /** The open container screen, empty when none is open. */
    Optional<Menu> open();

    /** An item stack: item and components identify it; name, description id and kind order it. */
    record Item(String id, int componentsHash, String name, String descriptionId, boolean block, boolean equippable,
                boolean tool, boolean food, int count, int max) {}

    /** A menu slot; {@code item} is null for an empty slot. */
    record Slot(int index, boolean playerInventory, int containerSlot, Object container, boolean active, Item item) {}

    interface Menu {
        /** "inventory" (the player's own), "creative", "storage" (chest, shulker box, hopper, dispenser) or "other". */
        String kind();

        /** The menu's container id; a new menu has a new id. */
        int containerId();

        List<Slot> slots();

        /** The menu index of the slot under the mouse, or -1. */
        int hovered();

        /** Whether the mouse carries a stack. */
        boolean carrying();

        /** A left-click pick-up on that menu slot through the game's normal container click. */
        void click(int index);
    }
}
