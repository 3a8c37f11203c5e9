package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.ContainerPort;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.gui.screens.inventory.AbstractContainerScreen;
import net.minecraft.core.registries.BuiltInRegistries;
import net.minecraft.resources.Identifier;
import net.minecraft.world.entity.player.Inventory;
import net.minecraft.world.inventory.AbstractContainerMenu;
import net.minecraft.world.inventory.ContainerInput;
import net.minecraft.world.item.BlockItem;
import net.minecraft.world.item.ItemStack;

/**
 * The container port on the game's open container screen: its menu's slots and stacks, the carried stack,
 * the slot under the mouse (the screen's own {@code hoveredSlot}) and a left-click pick-up through the
 * screen's own slot click, which hands it to the game's click handling as a click by hand would be. The
 * screen's two protected members are looked up when the port is bound, so a game without them leaves the
 * port off with one line.
 */
final class FabricContainers implements ContainerPort, PartlyBound {
    private final Field hoveredSlot;
    private final Method slotClicked;

    @Override
    public java.util.List<String> leftToFallback() {
        return java.util.List.of("containers: a slot's place in its container (tidy of the inventory's rows, lock marks)",
                "containers: an item's description id and whether it is equippable, a tool or food");
    }

    FabricContainers() {
        try {
            hoveredSlot = AbstractContainerScreen.class.getDeclaredField("hoveredSlot");
            hoveredSlot.setAccessible(true);
            slotClicked = AbstractContainerScreen.class.getDeclaredMethod("slotClicked",
                    net.minecraft.world.inventory.Slot.class, int.class, int.class, ContainerInput.class);
            slotClicked.setAccessible(true);
        } catch (ReflectiveOperationException | RuntimeException e) {
            throw new IllegalStateException("AbstractContainerScreen has no hoveredSlot or slotClicked: " + e, e);
        }
    }

    @Override
    public Optional<Menu> open() {
        Screen s = Minecraft.getInstance().screen;
        return s instanceof AbstractContainerScreen<?> screen ? Optional.of(new Open(screen)) : Optional.empty();
    }

    /** The menu kind by the screen's class (or the class it extends): the game's names for each screen. */
    static String kind(Class<?> screen) {
        for (Class<?> c = screen; c != null && c != AbstractContainerScreen.class; c = c.getSuperclass()) {
            switch (c.getSimpleName()) {
                case "InventoryScreen":
                    return "inventory";
                case "CreativeModeInventoryScreen":
                    return "creative";
                case "ContainerScreen", "ShulkerBoxScreen", "HopperScreen", "DispenserScreen":
                    return "storage";
                default:
                    break;
            }
        }
        return "other";
    }

    /** The open screen, read afresh on every call so each answer is the menu as it is now. */
    private final class Open implements Menu {
        private final AbstractContainerScreen<?> screen;

        Open(AbstractContainerScreen<?> screen) {
            this.screen = screen;
        }

        private AbstractContainerMenu menu() {
            return screen.getMenu();
        }

        @Override
        public String kind() {
            return FabricContainers.kind(screen.getClass());
        }

        @Override
        public int containerId() {
            return menu().containerId;
        }

        @Override
        public List<ContainerPort.Slot> slots() {
            List<net.minecraft.world.inventory.Slot> slots = menu().slots;
            List<ItemStack> stacks = new ArrayList<>(slots.size());
            for (net.minecraft.world.inventory.Slot s : slots) {
                stacks.add(s.getItem());
            }
            List<ContainerPort.Slot> out = new ArrayList<>(slots.size());
            for (int i = 0; i < slots.size(); i++) {
                net.minecraft.world.inventory.Slot s = slots.get(i);
                // A slot's place in its own container is not read on this game: -1, as for no container.
                out.add(new ContainerPort.Slot(s.index, s.container instanceof Inventory, -1,
                        s.container, s.isActive(), item(stacks, i)));
            }
            return out;
        }

        @Override
        public int hovered() {
            try {
                net.minecraft.world.inventory.Slot s = (net.minecraft.world.inventory.Slot) hoveredSlot.get(screen);
                return s == null ? -1 : s.index;
            } catch (IllegalAccessException e) {
                throw new IllegalStateException(e);
            }
        }

        @Override
        public boolean carrying() {
            ItemStack carried = menu().getCarried();
            return carried != null && !carried.isEmpty();
        }

        @Override
        public void click(int index) {
            for (net.minecraft.world.inventory.Slot s : menu().slots) {
                if (s.index == index) {
                    invoke(s, index);
                    return;
                }
            }
        }

        private void invoke(net.minecraft.world.inventory.Slot slot, int index) {
            Reflected.call(slotClicked, screen, slot, index, 0, ContainerInput.PICKUP);
        }
    }

    /**
     * The stack at {@code i} as the port's item, null when empty. Stacks the game would merge (same item,
     * same components) get the same components value, and stacks of one item that it would not merge get
     * different ones: one more than the menu index of the first stack in the menu this one merges with.
     */
    static ContainerPort.Item item(List<ItemStack> stacks, int i) {
        ItemStack st = stacks.get(i);
        if (st == null || st.isEmpty()) {
            return null;
        }
        int components = 0;
        for (int j = 0; j < stacks.size(); j++) {
            ItemStack other = stacks.get(j);
            if (other != null && !other.isEmpty() && other.getItem() == st.getItem()) {
                if (ItemStack.isSameItemSameComponents(other, st)) {
                    components = j + 1;
                    break;
                }
            }
        }
        Identifier key = BuiltInRegistries.ITEM.getKey(st.getItem());
        return new ContainerPort.Item(key == null ? "" : key.toString(), components,
                st.getHoverName().getString(), "", st.getItem() instanceof BlockItem, false, false, false,
                st.getCount(), st.getMaxStackSize());
    }
}
