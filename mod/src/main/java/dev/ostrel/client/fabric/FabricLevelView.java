package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.LogPort;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.UUID;
import net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientTickEvents;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.client.multiplayer.ClientPacketListener;
import net.minecraft.client.multiplayer.PlayerInfo;
import net.minecraft.client.multiplayer.ServerData;
import net.minecraft.world.entity.player.Player;

/**
 * The client's level, its players and the tab list, read from the game's client. The level's players are
 * those the tab list names that the level holds (each looked up by its id), so a player the server keeps
 * off the tab list is not seen. The address is that of the server joined (none in singleplayer), and the
 * level's ticks are the client ticks counted here since the level shown was joined. Every call answers as
 * the fallback does once a member is missing in this game.
 */
final class FabricLevelView implements LevelView, PartlyBound {
    private final LevelView fallback;
    private final GameCalls calls;
    /** The level the ticks are counted for, and the client ticks since it was joined. */
    private volatile Object countedLevel;
    private volatile long ticks;
    private final boolean counting;

    FabricLevelView(LevelView fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("level view", log);
        boolean[] registered = {false};
        PortBinding.register("the level's tick count", () -> {
            ClientTickEvents.END_CLIENT_TICK.register(this::countTick);
            registered[0] = true;
        }, log);
        this.counting = registered[0];
    }

    @Override
    public List<String> leftToFallback() {
        return counting ? List.of() : List.of("level view: level ticks");
    }

    /** One client tick: counted for the level shown, from 1 on the first tick after it was joined. */
    private void countTick(Minecraft client) {
        Object level = client == null ? null : client.level;
        if (level != countedLevel) {
            countedLevel = level;
            ticks = 0;
        }
        if (level != null) {
            ticks++;
        }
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
        return calls.get(() -> {
            Minecraft client = client();
            ServerData server = client == null || client.level == null ? null : client.getCurrentServer();
            return Optional.ofNullable(server == null ? null : server.ip);
        }, fallback::serverAddress);
    }

    @Override
    public long levelTicks() {
        if (!counting) {
            return fallback.levelTicks();
        }
        Minecraft client = client();
        Object level = client == null ? null : client.level;
        return level != null && level == countedLevel ? ticks : 0;
    }

    /** A still picture of a player as the game holds it now. */
    private static PlayerView view(Player p) {
        return new Seen(p.getUUID(), p.getGameProfile().name(), p.getX(), p.getY(), p.getZ(), p.getYRot(1.0f),
                p.getId());
    }

    private record Seen(UUID id, String name, double x, double y, double z, float bodyYaw, int entityId)
            implements PlayerView {}
}
