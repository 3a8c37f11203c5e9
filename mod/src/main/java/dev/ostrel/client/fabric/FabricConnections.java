package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.ConnectPort;
import dev.ostrel.client.platform.LogPort;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.screens.ConnectScreen;
import net.minecraft.client.gui.screens.TitleScreen;
import net.minecraft.client.gui.screens.multiplayer.JoinMultiplayerScreen;
import net.minecraft.client.multiplayer.ServerData;
import net.minecraft.client.multiplayer.resolver.ServerAddress;
import net.minecraft.network.chat.Component;

/**
 * Leaving the world and connecting to a server the way the game's own menus do. Once a member is missing
 * in this game the port answers false, and the caller reports the join as failed.
 */
final class FabricConnections implements ConnectPort {
    private final GameCalls calls;

    FabricConnections(LogPort log) {
        this.calls = new GameCalls("server connection", log);
    }

    @Override
    public boolean worldLoaded() {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            return client != null && client.level != null;
        }, () -> Boolean.FALSE);
    }

    @Override
    public boolean leave(String reason) {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            if (client == null) {
                return null;
            }
            boolean local = client.isLocalServer();
            if (client.level != null) {
                client.level.disconnect(Component.literal(reason));
            }
            if (local) {
                client.disconnectWithSavingScreen();
            } else {
                client.disconnectWithProgressScreen();
            }
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
    }

    @Override
    public boolean connect(String address, String entryName) {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            if (client == null) {
                return null;
            }
            if (!ServerAddress.isValidAddress(address)) {
                throw new IllegalArgumentException("not a server address: " + address);
            }
            ConnectScreen.startConnecting(new JoinMultiplayerScreen(new TitleScreen()), client,
                    ServerAddress.parseString(address), new ServerData(entryName, address, ServerData.Type.OTHER),
                    false, null);
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
    }
}
