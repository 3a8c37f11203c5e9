package dev.ostrel.standin.game;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.modules.InventorySort;
import java.util.ArrayList;
import java.util.List;
import java.util.StringJoiner;
import net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientTickEvents;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.gui.screens.inventory.AbstractContainerScreen;
import net.minecraft.core.Registry;
import net.minecraft.core.registries.BuiltInRegistries;
import net.minecraft.network.chat.Component;
import net.minecraft.resources.Identifier;
import net.minecraft.world.Container;
import net.minecraft.world.entity.player.Inventory;
import net.minecraft.world.inventory.AbstractContainerMenu;
import net.minecraft.world.inventory.Slot;
import net.minecraft.world.item.BlockItem;
import net.minecraft.world.item.Item;
import net.minecraft.world.item.ItemStack;

/**
 * Test probes for containers in the loaded game: a chest screen of 5 slots above the player's 27 main
 * inventory slots (menu 5..31, inventory slots 9..35), opened as the client's screen with stacks in the
 * chest, and the tidy run on it as the container screen's key and ticks run it. The chest's contents read
 * back as "item xN" per slot ("-" when empty).
 */
public final class StandinContainerProbe {
    private StandinContainerProbe() {}

    private static final int CHEST = 5;
    private static Item dirt;
    private static Item stone;
    private static Item apple;

    private static Item item(Class<? extends Item> kind, String id, String name) {
        Item it = GameInternals.construct(kind, new Class<?>[] {String.class, int.class}, name, 64);
        return Registry.register(BuiltInRegistries.ITEM, Identifier.parse(id), it);
    }

    private static ItemStack stack(Item item, int count, String components) {
        return GameInternals.construct(ItemStack.class, new Class<?>[] {Item.class, int.class, String.class},
                item, count, components);
    }

    private static void put(Slot slot, ItemStack stack) {
        GameInternals.setField(Slot.class, slot, "stack", stack);
    }

    /** Opens the chest with dirt 32, a named apple 5, stone 10, apple 7, dirt 40, hovering its first slot. */
    public static void openChest() {
        if (dirt == null) {
            dirt = item(BlockItem.class, "minecraft:dirt", "Dirt");
            stone = item(BlockItem.class, "minecraft:stone", "Stone");
            apple = item(Item.class, "minecraft:apple", "Apple");
        }
        List<Slot> slots = new ArrayList<>();
        // The chest's own slots come first in the menu; the chest reads its stacks off them.
        Container chest = new Container() {
            @Override
            public int getContainerSize() {
                return CHEST;
            }

            @Override
            public ItemStack getItem(int slot) {
                return slots.get(slot).getItem();
            }
        };
        Inventory inventory = GameInternals.construct(Inventory.class, new Class<?>[0]);
        for (int i = 0; i < CHEST; i++) {
            slots.add(new Slot(chest, i, 0, 0));
        }
        for (int i = 9; i < 36; i++) {
            slots.add(new Slot(inventory, i, 0, 0));
        }
        put(slots.get(0), stack(dirt, 32, ""));
        put(slots.get(1), stack(apple, 5, "custom_name=Lunch"));
        put(slots.get(2), stack(stone, 10, ""));
        put(slots.get(3), stack(apple, 7, ""));
        put(slots.get(4), stack(dirt, 40, ""));
        ItemStack empty = stack(null, 0, "");
        AbstractContainerMenu menu;
        AbstractContainerScreen<?> screen;
        try {
            menu = (AbstractContainerMenu) GameInternals.construct(
                    Class.forName("net.minecraft.world.inventory.ChestMenu"),
                    new Class<?>[] {int.class, List.class, ItemStack.class}, 9, slots, empty);
            screen = (AbstractContainerScreen<?>) GameInternals.construct(
                    Class.forName("net.minecraft.client.gui.screens.inventory.ContainerScreen"),
                    new Class<?>[] {AbstractContainerMenu.class, Component.class}, menu, Component.literal("Chest"));
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException(e);
        }
        GameInternals.setField(AbstractContainerScreen.class, screen, "hoveredSlot", slots.get(0));
        Minecraft.getInstance().setScreen(screen);
        FeaturesConfig.get().setEnabled("inventorysort", true);
    }

    /** Starts the tidy and ticks the client until it is sent; returns the ticks it took (-1: not done in 200). */
    public static int tidy() {
        if (!InventorySort.trigger()) {
            return -1;
        }
        for (int t = 1; t <= 200; t++) {
            ClientTickEvents.END_CLIENT_TICK.invoker().onEndTick(Minecraft.getInstance());
            if (!InventorySort.running()) {
                return t;
            }
        }
        return -1;
    }

    /** The chest's slots and what the mouse carries, e.g. "dirt x64, dirt x8, - | carried -". */
    public static String chest() {
        AbstractContainerScreen<?> screen = (AbstractContainerScreen<?>) Minecraft.getInstance().screen;
        StringJoiner out = new StringJoiner(", ");
        for (int i = 0; i < CHEST; i++) {
            out.add(describe(screen.getMenu().slots.get(i).getItem()));
        }
        return out + " | carried " + describe(screen.getMenu().getCarried());
    }

    private static String describe(ItemStack s) {
        if (s.isEmpty()) {
            return "-";
        }
        String named = (String) GameInternals.field(s, "components");
        return BuiltInRegistries.ITEM.getKey(s.getItem()) + (named.isEmpty() ? "" : "[" + named + "]")
                + " x" + s.getCount();
    }

    /** The container port's kind of the client's screen, or null when the port sees no container. */
    public static String kind() {
        return dev.ostrel.client.platform.Platform.get().containers().open().map(m -> m.kind()).orElse(null);
    }

    /** Closes the client's screen through the game's setScreen. */
    public static void close() {
        Minecraft.getInstance().setScreen((Screen) null);
    }
}
