package dev.ostrel.standin.game;

import com.mojang.blaze3d.platform.Window;
import net.minecraft.client.CameraType;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.entity.HumanoidArm;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.entity.player.Player;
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
