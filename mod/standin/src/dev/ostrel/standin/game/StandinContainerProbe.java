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
import net.minecraft.core.component.DataComponentType;
import net.minecraft.core.component.DataComponents;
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

    private static Item kindsStick;
    private static Item kindsApple;
    private static Item kindsHelmet;
    private static Item kindsPickaxe;
    private static Item kindsGravel;

    /**
     * An item with its translation key and the data component kinds its stacks carry ("equippable", "tool",
     * "food"), as the game's items have them.
     */
    private static Item kindItem(Class<? extends Item> kind, String id, String name, String descriptionId,
            DataComponentType<?>... components) {
        Item it = item(kind, id, name);
        GameInternals.setField(Item.class, it, "descriptionId", descriptionId);
        @SuppressWarnings("unchecked")
        java.util.Set<DataComponentType<?>> carried =
                (java.util.Set<DataComponentType<?>>) GameInternals.field(it, "components");
        carried.addAll(List.of(components));
        return it;
    }

    /** Opens the chest with dirt 32, a named apple 5, stone 10, apple 7, dirt 40, hovering its first slot. */
    public static void openChest() {
        if (dirt == null) {
            dirt = item(BlockItem.class, "minecraft:dirt", "Dirt");
            stone = item(BlockItem.class, "minecraft:stone", "Stone");
            apple = item(Item.class, "minecraft:apple", "Apple");
        }
        open(stack(dirt, 32, ""), stack(apple, 5, "custom_name=Lunch"), stack(stone, 10, ""), stack(apple, 7, ""),
                stack(dirt, 40, ""));
    }

    /**
     * Opens the chest with one stack of each kind, out of the tidy's order: a stick (no kind), an apple (food),
     * an iron pickaxe (a tool), gravel (a block) and an iron helmet (equippable).
     */
    public static void openChestOfKinds() {
        if (kindsStick == null) {
            kindsStick = kindItem(Item.class, "minecraft:stick", "Stick", "item.minecraft.stick");
            kindsApple = kindItem(Item.class, "minecraft:golden_apple", "Golden Apple", "item.minecraft.golden_apple",
                    DataComponents.FOOD);
            kindsPickaxe = kindItem(Item.class, "minecraft:iron_pickaxe", "Iron Pickaxe", "item.minecraft.iron_pickaxe",
                    DataComponents.TOOL);
            kindsGravel = kindItem(BlockItem.class, "minecraft:gravel", "Gravel", "block.minecraft.gravel");
            kindsHelmet = kindItem(Item.class, "minecraft:iron_helmet", "Iron Helmet", "item.minecraft.iron_helmet",
                    DataComponents.EQUIPPABLE);
        }
        open(stack(kindsStick, 3, ""), stack(kindsApple, 2, ""), stack(kindsPickaxe, 1, ""), stack(kindsGravel, 9, ""),
                stack(kindsHelmet, 1, ""));
    }

    /**
     * The container port's items of the open chest, one line per slot: "id key kinds" with the kinds the port
     * read ("block", "equippable", "tool", "food", or "-" for none); "empty" for an empty slot.
     */
    public static List<String> portItems() {
        List<String> out = new ArrayList<>();
        var menu = dev.ostrel.client.platform.Platform.get().containers().open().orElseThrow();
        for (var slot : menu.slots().subList(0, CHEST)) {
            var it = slot.item();
            if (it == null) {
                out.add("empty");
                continue;
            }
            StringJoiner kinds = new StringJoiner(",");
            if (it.block()) {
                kinds.add("block");
            }
            if (it.equippable()) {
                kinds.add("equippable");
            }
            if (it.tool()) {
                kinds.add("tool");
            }
            if (it.food()) {
                kinds.add("food");
            }
            out.add(it.id() + " " + it.descriptionId() + " " + (kinds.length() == 0 ? "-" : kinds.toString()));
        }
        return out;
    }

    /** Opens a chest screen holding those five stacks above the player's rows, hovering its first slot. */
    private static void open(ItemStack... contents) {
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
        for (int i = 0; i < CHEST; i++) {
            put(slots.get(i), contents[i]);
        }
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
