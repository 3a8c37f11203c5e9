package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.ConnectPort;
import dev.ostrel.client.platform.LogPort;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.screens.ConnectScreen;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.gui.screens.TitleScreen;
import net.minecraft.client.gui.screens.multiplayer.JoinMultiplayerScreen;
import net.minecraft.client.multiplayer.ServerData;
import net.minecraft.client.multiplayer.TransferState;
import net.minecraft.client.multiplayer.resolver.ServerAddress;
import net.minecraft.network.chat.Component;

/**
 * Leaving the world and connecting to a server the way the game's own menus do: leaving closes the level,
 * then goes back to the title screen from a local world or to the server list from a server; connecting
 * refuses an address the game's direct-connect check or the port's own form check turns down, then starts
 * the game's connect screen with a server entry of the "other" kind, over the server list over the title
 * screen. Once a member is missing in this game the port answers false, and the caller reports the join as
 * failed.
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
            TitleScreen title = new TitleScreen();
            client.disconnect(local ? title : new JoinMultiplayerScreen(title), false);
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
    }

    @Override
    public boolean connect(String address, String entryName) {
        Boolean gameTakes = calls.get(() -> ServerAddress.isValidAddress(address), () -> null);
        if (!isServerAddress(address) || Boolean.FALSE.equals(gameTakes)) {
            throw new IllegalArgumentException("not a server address: " + address);
        }
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            if (client == null) {
                return null;
            }
            ConnectScreen.startConnecting(new JoinMultiplayerScreen(new TitleScreen()), client,
                    ServerAddress.parseString(address), new ServerData(entryName, address, ServerData.Type.OTHER),
                    false, null);
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
    }

    /**
     * Whether this game has the connect screen's call, the address parser, the address check and the server
     * entry's constructor, looked up with the types the port calls them with, so that a join never leaves the
     * world for a connection this game cannot start. A member missing switches the port off with one line.
     */
    @Override
    public boolean canConnect() {
        return calls.get(() -> {
            try {
                ConnectScreen.class.getMethod("startConnecting", Screen.class, Minecraft.class, ServerAddress.class,
                        ServerData.class, boolean.class, TransferState.class);
                ServerAddress.class.getMethod("parseString", String.class);
                ServerAddress.class.getMethod("isValidAddress", String.class);
                ServerData.class.getConstructor(String.class, String.class, ServerData.Type.class);
            } catch (NoSuchMethodException e) {
                throw new NoSuchMethodError(e.getMessage());
            }
            return ServerData.Type.OTHER != null ? Boolean.TRUE : null;
        }, () -> Boolean.FALSE);
    }

    /**
     * Whether {@code text} has a server address's form: a host name or IPv4 address, or an IPv6 address in
     * brackets, then an optional ":port" of 1 to 65535, with no blanks. The game's parser turns a text it
     * cannot read into an address that can never connect instead of refusing it, so the form is checked
     * here as well as by the game's own check.
     */
    static boolean isServerAddress(String text) {
        if (text == null || text.isEmpty() || text.length() > 255 || text.chars().anyMatch(Character::isWhitespace)) {
            return false;
        }
        String host;
        String port;
        if (text.startsWith("[")) {
            int close = text.indexOf(']');
            if (close < 2 || text.indexOf('[', 1) >= 0 || text.indexOf(']', close + 1) >= 0) {
                return false;
            }
            host = text.substring(1, close);
            String rest = text.substring(close + 1);
            if (!rest.isEmpty() && !rest.startsWith(":")) {
                return false;
            }
            port = rest.isEmpty() ? null : rest.substring(1);
            if (!host.chars().allMatch(c -> c == ':' || c == '.' || Character.digit(c, 16) >= 0)) {
                return false;
            }
        } else {
            int colon = text.indexOf(':');
            if (colon != text.lastIndexOf(':') || text.indexOf('[') >= 0 || text.indexOf(']') >= 0) {
                return false;
            }
            host = colon < 0 ? text : text.substring(0, colon);
            port = colon < 0 ? null : text.substring(colon + 1);
        }
        if (host.isEmpty()) {
            return false;
        }
        if (port == null) {
            return true;
        }
        if (port.isEmpty() || port.length() > 5 || !port.chars().allMatch(c -> c >= '0' && c <= '9')) {
            return false;
        }
        int number = Integer.parseInt(port);
        return number >= 1 && number <= 65535;
    }
}
