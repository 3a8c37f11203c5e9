package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.ContainerPort;
import dev.ostrel.client.platform.LogPort;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.gui.screens.inventory.AbstractContainerScreen;
import net.minecraft.core.component.DataComponents;
import net.minecraft.core.registries.BuiltInRegistries;
import net.minecraft.resources.Identifier;
import net.minecraft.world.entity.player.Inventory;
import net.minecraft.world.inventory.AbstractContainerMenu;
import net.minecraft.world.inventory.ContainerInput;
import net.minecraft.world.item.BlockItem;
import net.minecraft.world.item.ItemStack;

/**
 * The container port on the game's open container screen: its menu's slots and stacks, the carried stack,
 * each stack's item with its translation key and whether it is equippable, a tool or food (the stack's data
 * components), the slot under the mouse (the screen's own {@code hoveredSlot}) and a left-click pick-up through the
 * screen's own slot click, which hands it to the game's click handling as a click by hand would be. The
 * screen's two protected members are looked up when the port is bound, so a game without them leaves the
 * port off with one line. A game without the item's translation key or the stack's components reads every
 * item as of no kind, with one line, and the rest of the port keeps working.
 */
final class FabricContainers implements ContainerPort, PartlyBound {
    private final Field hoveredSlot;
    private final Method slotClicked;
    private final GameCalls kinds;

    @Override
    public java.util.List<String> leftToFallback() {
        return java.util.List.of("containers: a slot's place in its container (tidy of the inventory's rows, lock marks)");
    }

    FabricContainers(LogPort log) {
        this.kinds = new GameCalls("containers' item kinds", log);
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
                        s.container, s.isActive(), item(stacks, i, kinds)));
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
     * different ones: one more than the menu index of the first stack in the menu this one merges with. Its
     * translation key and kinds are read through {@code kinds}: once one of their members is missing, the
     * key reads empty and the item as of no kind.
     */
    static ContainerPort.Item item(List<ItemStack> stacks, int i, GameCalls kinds) {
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
        Kinds k = kinds.get(() -> Kinds.of(st), () -> Kinds.NONE);
        return new ContainerPort.Item(key == null ? "" : key.toString(), components,
                st.getHoverName().getString(), k.descriptionId(), st.getItem() instanceof BlockItem,
                k.equippable(), k.tool(), k.food(), st.getCount(), st.getMaxStackSize());
    }

    /** An item's translation key and whether its stack is equippable, a tool or food. */
    private record Kinds(String descriptionId, boolean equippable, boolean tool, boolean food) {
        static final Kinds NONE = new Kinds("", false, false, false);

        static Kinds of(ItemStack st) {
            String id = st.getItem().getDescriptionId();
            return new Kinds(id == null ? "" : id, st.has(DataComponents.EQUIPPABLE), st.has(DataComponents.TOOL),
                    st.has(DataComponents.FOOD));
        }
    }
}
