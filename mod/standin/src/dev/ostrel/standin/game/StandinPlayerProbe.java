package dev.ostrel.standin.game;

import com.mojang.blaze3d.platform.Window;
import com.mojang.blaze3d.vertex.PoseStack;
import net.minecraft.client.CameraType;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.entity.EquipmentSlot;
import net.minecraft.world.entity.HumanoidArm;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.food.FoodData;
import net.minecraft.world.item.Item;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.block.state.BlockState;

/**
 * Test probes for the local player, the client and the level's blocks in the loaded game: each sets one
 * scene on the game's own objects, as the game's world and input would.
 */
public final class StandinPlayerProbe {
    private StandinPlayerProbe() {}

    /**
     * A hurt, falling, sprinting left-handed player looking down in spectator mode with a torch in the
     * off hand, the game paused, its GUI at scale 3 and the camera behind the player.
     */
    public static void hurtSpectator() {
        Minecraft client = Minecraft.getInstance();
        Player p = client.player;
        GameInternals.setField(Entity.class, p, "xRot", 35.5f);
        GameInternals.setField(Entity.class, p, "onGround", false);
        GameInternals.setField(Entity.class, p, "sprinting", true);
        GameInternals.setField(LivingEntity.class, p, "health", 7.5f);
        GameInternals.setField(LivingEntity.class, p, "maxHealth", 30f);
        GameInternals.setField(LivingEntity.class, p, "mainArm", HumanoidArm.LEFT);
        Item torch = GameInternals.construct(Item.class, new Class<?>[] {String.class, int.class}, "Torch", 64);
        GameInternals.setField(LivingEntity.class, p, "offhand", GameInternals.construct(ItemStack.class,
                new Class<?>[] {Item.class, int.class, String.class}, torch, 3, ""));
        GameInternals.setField(Player.class, p, "spectator", true);
        p.hurtTime = 9;
        GameInternals.setField(Minecraft.class, client, "pause", true);
        GameInternals.setField(Window.class, client.getWindow(), "guiScale", 3);
        client.options.setCameraType(CameraType.THIRD_PERSON_BACK);
    }

    /**
     * A creative player flying in the nether at (-0.5, 70.25, 2.75), in the block (-1, 70, 2): crouched (eye
     * height 1.27), with 4 absorption and 1.5 saturation, an iron helmet on, a named sword in the main
     * hand, 12 torches and the helmet's twin in its inventory; that block lies in a soul sand valley and is
     * lit at 11 (the block beside it, at 14, in a crimson forest); the nether runs from y 0 to 255.
     */
    public static void equippedInTheNether() {
        Minecraft client = Minecraft.getInstance();
        Player p = client.player;
        GameInternals.setField(Entity.class, p, "x", -0.5);
        GameInternals.setField(Entity.class, p, "y", 70.25);
        GameInternals.setField(Entity.class, p, "z", 2.75);
        GameInternals.setField(Entity.class, p, "eyeHeight", 1.27f);
        GameInternals.setField(Player.class, p, "absorption", 4f);
        p.getAbilities().invulnerable = true;
        p.getAbilities().flying = true;
        GameInternals.setField(FoodData.class, p.getFoodData(), "saturation", 1.5f);
        Item helmet = registered("minecraft:iron_helmet", "Iron Helmet", 1);
        Item sword = registered("minecraft:diamond_sword", "Diamond Sword", 1);
        Item torch = registered("minecraft:torch", "Torch", 64);
        @SuppressWarnings("unchecked")
        java.util.Map<EquipmentSlot, ItemStack> worn =
                (java.util.Map<EquipmentSlot, ItemStack>) GameInternals.field(p, "equipment");
        worn.put(EquipmentSlot.HEAD, stack(helmet, 1));
        worn.put(EquipmentSlot.MAINHAND, stack(sword, 1));
        ItemStack[] items = (ItemStack[]) GameInternals.field(p.getInventory(), "items");
        items[0] = stack(sword, 1);
        items[4] = stack(torch, 12);
        items[39] = stack(helmet, 1);
        ClientLevel level = client.level;
        GameInternals.setField(ClientLevel.class, level, "dimension", "minecraft:the_nether");
        GameInternals.setField(ClientLevel.class, level, "minY", 0);
        GameInternals.setField(ClientLevel.class, level, "maxY", 255);
        @SuppressWarnings("unchecked")
        java.util.Map<String, String> biomes = (java.util.Map<String, String>) GameInternals.field(level, "biomes");
        biomes.put("-1,70,2", "minecraft:soul_sand_valley");
        biomes.put("0,70,2", "minecraft:crimson_forest");
        @SuppressWarnings("unchecked")
        java.util.Map<String, Integer> light =
                (java.util.Map<String, Integer>) GameInternals.field(level, "blockLight");
        light.put("-1,70,2", 11);
        light.put("0,70,2", 14);
    }

    /** The item of that id in the game's item registry, registered on first use. */
    private static Item registered(String id, String name, int maxStack) {
        net.minecraft.resources.Identifier key = net.minecraft.resources.Identifier.parse(id);
        Item item = REGISTERED.get(id);
        if (item == null) {
            item = GameInternals.construct(Item.class, new Class<?>[] {String.class, int.class}, name, maxStack);
            net.minecraft.core.Registry.register(net.minecraft.core.registries.BuiltInRegistries.ITEM, key, item);
            REGISTERED.put(id, item);
        }
        return item;
    }

    private static final java.util.Map<String, Item> REGISTERED = new java.util.HashMap<>();

    private static ItemStack stack(Item item, int count) {
        return GameInternals.construct(ItemStack.class, new Class<?>[] {Item.class, int.class, String.class}, item,
                count, "");
    }

    /** A new pose stack of the game's, for a first-person pose to be moved. */
    public static Object newPose() {
        return new PoseStack();
    }

    /** The crosshair on the block at (2, 63, -5). */
    public static void aimAtBlock() {
        aim(false);
    }

    /** The crosshair on nothing: a miss, which still names the position the ray ended at. */
    public static void aimAtNothing() {
        aim(true);
    }

    private static void aim(boolean miss) {
        Minecraft.getInstance().hitResult = GameInternals.construct(net.minecraft.world.phys.BlockHitResult.class,
                new Class<?>[] {net.minecraft.core.BlockPos.class, boolean.class},
                new net.minecraft.core.BlockPos(2, 63, -5), miss);
    }

    /** The player's health run out. */
    public static void die() {
        GameInternals.setField(LivingEntity.class, Minecraft.getInstance().player, "health", 0f);
    }

    /**
     * Blocks placed on the flat ground (its top at y 63): a stone block at (1, 63, 1), a slab at
     * (2, 63, 2) and a flower at (3, 63, 3), neither of which is a full cube, and glass at (4, 63, 4), a full
     * collision cube that does not render as a solid one.
     */
    public static void placeBlocks() {
        ClientLevel level = Minecraft.getInstance().level;
        place(level, "1,63,1", block("minecraft:stone", false, true));
        place(level, "2,63,2", shaped("minecraft:stone_slab", "part"));
        place(level, "3,63,3", shaped("minecraft:poppy", "none"));
        place(level, "4,63,4", shaped("minecraft:glass", "full"));
    }

    /** A block that does not render as a solid cube, with the collision shape of that kind. */
    private static BlockState shaped(String id, String collision) {
        return GameInternals.construct(BlockState.class,
                new Class<?>[] {String.class, boolean.class, boolean.class, String.class}, id, false, false, collision);
    }

    @SuppressWarnings("unchecked")
    private static void place(ClientLevel level, String at, BlockState state) {
        ((java.util.Map<String, BlockState>) GameInternals.field(level, "placed")).put(at, state);
    }

    private static BlockState block(String id, boolean air, boolean solid) {
        return GameInternals.construct(BlockState.class, new Class<?>[] {String.class, boolean.class, boolean.class},
                id, air, solid);
    }
}
