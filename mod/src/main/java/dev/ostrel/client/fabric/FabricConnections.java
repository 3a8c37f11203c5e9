package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.ConnectPort;
import dev.ostrel.client.platform.LogPort;
import java.util.List;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.screens.TitleScreen;
import net.minecraft.client.gui.screens.multiplayer.JoinMultiplayerScreen;
import net.minecraft.network.chat.Component;

/**
 * Leaving the world the way the game's own menus do: the level closed, then back to the title screen
 * from a local world or to the server list from a server. Connecting to a server is not bound (it answers
 * false, as with no game, and the caller reports the join as failed). Once a member is missing in this
 * game the port answers false too.
 */
final class FabricConnections implements ConnectPort, PartlyBound {
    private final GameCalls calls;

    FabricConnections(LogPort log) {
        this.calls = new GameCalls("server connection", log);
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("server connections: connecting to a server");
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
            TitleScreen title = new TitleScreen();
            client.disconnect(local ? title : new JoinMultiplayerScreen(title), false);
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
    }

    @Override
    public boolean connect(String address, String entryName) {
        return false;
    }

    /** No versioned 26.x source shows the connect screen's call or the server address parser. */
    @Override
    public boolean canConnect() {
        return false;
    }
}
