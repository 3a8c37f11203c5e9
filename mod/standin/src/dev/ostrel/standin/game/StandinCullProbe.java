package dev.ostrel.standin.game;

import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.UUID;
import net.minecraft.client.Camera;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.client.player.AbstractClientPlayer;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.level.block.state.BlockState;
import net.minecraft.world.phys.Vec3;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/**
 * Frames of the open level through the entity culling hook: the camera stands at (0.5, 65.6, 0.5) on the flat
 * ground, a wall of stone 10 blocks high and 21 wide stands at x 5, one player stands behind it at x 10.5
 * and one in the open at x -10.5. Each frame runs the two injections of the visible-entity extraction as
 * the game's extraction calls them: its start with the camera, then the visibility test of each player.
 */
public final class StandinCullProbe {
    private static final String HOOK = "LevelExtractorEntityCullMixin";
    private static final long WAIT_NANOS = 30_000_000_000L;

    private StandinCullProbe() {}

    /**
     * What the frames showed, one line a step: the walled player once the culling worker hid it (or that it
     * never did), the open player in that frame, then the walled player marked glowing, once shown again.
     */
    public static List<String> wallFrames() throws InterruptedException {
        Minecraft client = Minecraft.getInstance();
        ClientLevel level = client.level;
        BlockState stone = GameInternals.construct(BlockState.class,
                new Class<?>[] {String.class, boolean.class, boolean.class}, "minecraft:stone", false, true);
        @SuppressWarnings("unchecked")
        java.util.Map<String, BlockState> placed = (java.util.Map<String, BlockState>) GameInternals.field(level, "placed");
        for (int y = 63; y <= 72; y++) {
            for (int z = -10; z <= 10; z++) {
                placed.put("5," + y + "," + z, stone);
            }
        }
        StandinPlayers.add(client, new UUID(9, 1), "Walled", 10.5, 64, 0.5, 0, true);
        StandinPlayers.add(client, new UUID(9, 2), "Open", -10.5, 64, 0.5, 0, true);
        @SuppressWarnings("unchecked")
        List<AbstractClientPlayer> players = (List<AbstractClientPlayer>) GameInternals.field(level, "players");
        Entity walled = players.get(players.size() - 2);
        Entity open = players.get(players.size() - 1);
        walled.tickCount = 1;
        open.tickCount = 1;
        Camera camera = GameInternals.construct(Camera.class);
        GameInternals.setField(Camera.class, camera, "position", new Vec3(0.5, 65.6, 0.5));

        List<String> lines = new ArrayList<>();
        lines.add(waitFor(camera, walled, false) ? "walled hidden" : "walled never hidden");
        lines.add("open " + (visible(camera, open) ? "shown" : "hidden"));
        @SuppressWarnings("unchecked")
        Set<Entity> glowing = (Set<Entity>) GameInternals.field(client, "glowing");
        glowing.add(walled);
        lines.add(waitFor(camera, walled, true) ? "walled glowing shown" : "walled glowing never shown");
        return lines;
    }

    /** Frames until the entity's visibility is {@code shown}, as the worker publishes its passes. */
    private static boolean waitFor(Camera camera, Entity e, boolean shown) throws InterruptedException {
        long end = System.nanoTime() + WAIT_NANOS;
        while (System.nanoTime() < end) {
            if (visible(camera, e) == shown) {
                return true;
            }
            Thread.sleep(1);
        }
        return false;
    }

    /** One frame's extraction start, then the game's visibility test of the entity (visible to the frustum). */
    private static boolean visible(Camera camera, Entity e) {
        Woven.inject(HOOK, "ostrel$extractVisibleEntities", camera, null, null, null);
        Vec3 at = camera.position();
        CallbackInfoReturnable<Boolean> cir = Woven.injectReturn(HOOK, "ostrel$isEntityVisible", true, e, null,
                at.x, at.y, at.z);
        return cir.getReturnValue();
    }
}
