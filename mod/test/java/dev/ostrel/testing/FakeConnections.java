package dev.ostrel.testing;

import dev.ostrel.client.platform.ConnectPort;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.BooleanSupplier;
import java.util.function.Consumer;

/**
 * A test double of the server connection port for unit tests: the way off the world and onto a server. It
 * records each leave and connection as
 * "leave: {reason}" and "connect: {address} as {entry} (other), back to multiplayer over title". An
 * address the game's parser refuses (empty, or with a space or a second colon) throws, as the game does.
 */
public final class FakeConnections implements ConnectPort {
    /** Leaves and connections in order. */
    public final List<String> events = new CopyOnWriteArrayList<>();
    /** Whether the game can connect at all (false: as where the connect call is not bound). */
    public volatile boolean connectable = true;
    private final BooleanSupplier loaded;
    private final Consumer<String> leaveWorld;

    public FakeConnections(BooleanSupplier loaded, Consumer<String> leaveWorld) {
        this.loaded = loaded;
        this.leaveWorld = leaveWorld;
    }

    @Override
    public boolean canConnect() {
        return connectable;
    }

    @Override
    public boolean worldLoaded() {
        return loaded.getAsBoolean();
    }

    @Override
    public boolean leave(String reason) {
        events.add("leave: " + reason);
        leaveWorld.accept(reason);
        return true;
    }

    @Override
    public boolean connect(String address, String entryName) {
        if (address.isEmpty() || address.contains(" ") || address.indexOf(':') != address.lastIndexOf(':')) {
            throw new IllegalArgumentException("not a server address: " + address);
        }
        events.add("connect: " + address + " as " + entryName + " (other), back to multiplayer over title");
        return true;
    }
}
