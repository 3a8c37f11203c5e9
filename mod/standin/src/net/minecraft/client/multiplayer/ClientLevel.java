package net.minecraft.client.multiplayer;

import dev.ostrel.standin.game.GameInternals;
import dev.ostrel.standin.game.StandinClient;
import dev.ostrel.standin.game.StandinHolder;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.UUID;
import net.minecraft.client.player.AbstractClientPlayer;
import net.minecraft.core.BlockPos;
import net.minecraft.core.Holder;
import net.minecraft.network.chat.Component;
import net.minecraft.resources.Identifier;
import net.minecraft.resources.ResourceKey;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.level.BlockGetter;
import net.minecraft.world.level.Level;
import net.minecraft.world.level.LightLayer;
import net.minecraft.world.level.biome.Biome;
import net.minecraft.world.level.block.state.BlockState;
import net.minecraft.world.scores.Scoreboard;

/**
 * The stand-in's open level: the players in it, as the stand-in's world adds them, and its blocks: a flat
 * world of stone below {@code groundTop} and air above, with the blocks placed into it; its dimension, height,
 * biomes and block light; closing it notes the reason the client gave.
 */
public class ClientLevel implements BlockGetter {
    private final List<AbstractClientPlayer> players = new java.util.concurrent.CopyOnWriteArrayList<>();
    /** Blocks placed into the flat world, by "x,y,z". */
    private final Map<String, BlockState> placed = new HashMap<>();
    private int groundTop = 63;
    private BlockState stone;
    private BlockState air;
    /** The dimension's id, as the stand-in's world names it. */
    private String dimension = "minecraft:overworld";
    private int minY = -64;
    private int maxY = 319;
    /** Biomes by "x,y,z" of a block, as a test places them; plains everywhere else. */
    private final Map<String, String> biomes = new HashMap<>();
    /** Block light by "x,y,z", as a test lights them; dark everywhere else. */
    private final Map<String, Integer> blockLight = new HashMap<>();
    /** The level's scoreboard: its objectives, scores and teams, as the server sends them. */
    private final Scoreboard scoreboard = GameInternals.construct(Scoreboard.class);

    private ClientLevel() {}

    public Scoreboard getScoreboard() {
        return scoreboard;
    }

    /** The level's entities: its players, in the order they joined. */
    public Iterable<Entity> entitiesForRendering() {
        return List.copyOf(players);
    }

    public void disconnect(Component reason) {
        StandinClient.levelClosed(reason.getString());
    }

    /** The player of the level with that id, or null. */
    public Player getPlayerByUUID(UUID id) {
        for (AbstractClientPlayer p : players) {
            if (p.getUUID().equals(id)) {
                return p;
            }
        }
        return null;
    }

    public ResourceKey<Level> dimension() {
        return GameInternals.construct(ResourceKey.class, new Class<?>[] {Identifier.class},
                Identifier.parse(dimension));
    }

    public Holder<Biome> getBiome(BlockPos pos) {
        return StandinHolder.of(biomes.getOrDefault(at(pos), "minecraft:plains"));
    }

    public int getMinY() {
        return minY;
    }

    public int getMaxY() {
        return maxY;
    }

    /** The block light a test lit at that block (dark elsewhere); the stand-in keeps no sky light. */
    public int getBrightness(LightLayer layer, BlockPos pos) {
        return layer == LightLayer.BLOCK ? blockLight.getOrDefault(at(pos), 0) : 0;
    }

    private static String at(BlockPos pos) {
        return pos.getX() + "," + pos.getY() + "," + pos.getZ();
    }

    public BlockState getBlockState(BlockPos pos) {
        int x = (Integer) GameInternals.field(pos, "x");
        int y = (Integer) GameInternals.field(pos, "y");
        int z = (Integer) GameInternals.field(pos, "z");
        BlockState s = placed.get(x + "," + y + "," + z);
        if (s != null) {
            return s;
        }
        if (stone == null) {
            stone = block("minecraft:stone", false, true);
            air = block("minecraft:air", true, false);
        }
        return y < groundTop ? stone : air;
    }

    private static BlockState block(String id, boolean isAir, boolean solid) {
        return GameInternals.construct(BlockState.class, new Class<?>[] {String.class, boolean.class, boolean.class}, id,
                isAir, solid);
    }
}
