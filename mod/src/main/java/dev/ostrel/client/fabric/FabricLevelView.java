package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.LogPort;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.UUID;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.client.multiplayer.ClientPacketListener;
import net.minecraft.client.multiplayer.PlayerInfo;
import net.minecraft.world.entity.player.Player;

/**
 * The client's level, its players and the tab list, read from the game's client. The level's players are
 * those the tab list names that the level holds (each looked up by its id), so a player the server keeps
 * off the tab list is not seen. The server address and the level's tick count answer as
 * the fallback does; so does every call once a member is missing in this game.
 */
final class FabricLevelView implements LevelView, PartlyBound {
    private final LevelView fallback;
    private final GameCalls calls;

    FabricLevelView(LevelView fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("level view", log);
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("level view: server address and level ticks");
    }

    private static Minecraft client() {
        return Minecraft.getInstance();
    }

    @Override
    public boolean hasLevel() {
        return calls.get(() -> {
            Minecraft client = client();
            return client != null && client.level != null;
        }, fallback::hasLevel);
    }

    @Override
    public Optional<PlayerView> localPlayer() {
        return calls.get(() -> {
            Minecraft client = client();
            if (client == null || client.level == null || client.player == null) {
                return Optional.<PlayerView>empty();
            }
            return Optional.<PlayerView>of(view(client.player));
        }, fallback::localPlayer);
    }

    @Override
    public List<PlayerView> players() {
        return calls.get(() -> {
            Minecraft client = client();
            ClientLevel level = client == null ? null : client.level;
            ClientPacketListener connection = level == null ? null : client.getConnection();
            if (connection == null) {
                return List.<PlayerView>of();
            }
            List<PlayerView> views = new ArrayList<>();
            for (PlayerInfo info : connection.getOnlinePlayers()) {
                UUID id = info.getProfile() == null ? null : info.getProfile().id();
                Player p = id == null ? null : level.getPlayerByUUID(id);
                if (p != null) {
                    views.add(view(p));
                }
            }
            return List.copyOf(views);
        }, fallback::players);
    }

    @Override
    public List<Listed> tabList() {
        return calls.get(() -> {
            Minecraft client = client();
            ClientPacketListener connection = client == null || client.level == null ? null : client.getConnection();
            if (connection == null) {
                return List.<Listed>of();
            }
            List<Listed> listed = new ArrayList<>();
            for (PlayerInfo info : connection.getOnlinePlayers()) {
                if (info.getProfile() != null && info.getProfile().id() != null) {
                    listed.add(new Listed(info.getProfile().id(), info.getProfile().name()));
                }
            }
            return List.copyOf(listed);
        }, fallback::tabList);
    }

    @Override
    public Optional<String> serverAddress() {
        return fallback.serverAddress();
    }

    @Override
    public long levelTicks() {
        return fallback.levelTicks();
    }

    /** A still picture of a player as the game holds it now. */
    private static PlayerView view(Player p) {
        return new Seen(p.getUUID(), p.getGameProfile().name(), p.getX(), p.getY(), p.getZ(), p.getYRot(1.0f),
                p.getId());
    }

    private record Seen(UUID id, String name, double x, double y, double z, float bodyYaw, int entityId)
            implements PlayerView {}
}
