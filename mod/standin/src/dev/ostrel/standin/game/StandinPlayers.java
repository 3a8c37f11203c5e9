package dev.ostrel.standin.game;

import com.mojang.authlib.GameProfile;
import java.util.List;
import java.util.UUID;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.client.multiplayer.ClientPacketListener;
import net.minecraft.client.multiplayer.PlayerInfo;
import net.minecraft.client.player.AbstractClientPlayer;
import net.minecraft.client.player.LocalPlayer;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.entity.player.Player;

/** The players of the stand-in's open level and the tab list of its connection, as the game holds them. */
final class StandinPlayers {
    private StandinPlayers() {}

    /** Another player the level shows (the stand-in's class for them, beside the game's client player). */
    private static AbstractClientPlayer otherPlayer() {
        try {
            return GameInternals.construct(Class.forName("net.minecraft.client.player.OtherPlayer")
                    .asSubclass(AbstractClientPlayer.class));
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException("the stand-in lacks its other players' class", e);
        }
    }

    /** The local player of a level just joined: in the level, the client's player and on the tab list. */
    static void join(Minecraft client, ClientLevel level, ClientPacketListener connection, UUID id, String name) {
        LocalPlayer local = GameInternals.construct(LocalPlayer.class);
        place(local, id, name, 0, 64, 0, 0);
        client.level = level;
        client.player = local;
        GameInternals.setField(Minecraft.class, client, "connection", connection);
        online(connection).clear();
        add(level, connection, local, true);
    }

    static void leave(Minecraft client, ClientPacketListener connection) {
        client.player = null;
        client.level = null;
        GameInternals.setField(Minecraft.class, client, "connection", null);
        online(connection).clear();
    }

    /** Another player in the level, on the tab list too when listed. */
    static void add(Minecraft client, UUID id, String name, double x, double y, double z, float yaw, boolean listed) {
        AbstractClientPlayer p = otherPlayer();
        place(p, id, name, x, y, z, yaw);
        add(client.level, client.getConnection(), p, listed);
    }

    /** A player only the tab list shows (out of sight). */
    static void list(Minecraft client, UUID id, String name) {
        online(client.getConnection()).add(GameInternals.construct(PlayerInfo.class, new Class<?>[] {GameProfile.class},
                new GameProfile(id, name)));
    }

    private static void add(ClientLevel level, ClientPacketListener connection, AbstractClientPlayer p, boolean listed) {
        @SuppressWarnings("unchecked")
        List<AbstractClientPlayer> players = (List<AbstractClientPlayer>) GameInternals.field(level, "players");
        players.add(p);
        if (listed) {
            online(connection).add(GameInternals.construct(PlayerInfo.class, new Class<?>[] {GameProfile.class},
                    p.getGameProfile()));
        }
    }

    @SuppressWarnings("unchecked")
    private static List<PlayerInfo> online(ClientPacketListener connection) {
        return (List<PlayerInfo>) GameInternals.field(connection, "online");
    }

    private static void place(Player p, UUID id, String name, double x, double y, double z, float yaw) {
        GameInternals.setField(Entity.class, p, "uuid", id);
        GameInternals.setField(Entity.class, p, "x", x);
        GameInternals.setField(Entity.class, p, "y", y);
        GameInternals.setField(Entity.class, p, "z", z);
        GameInternals.setField(Entity.class, p, "yRot", yaw);
        GameInternals.setField(Player.class, p, "profile", new GameProfile(id, name));
    }
}
