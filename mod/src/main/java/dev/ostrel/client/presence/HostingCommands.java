package dev.ostrel.client.presence;

import dev.ostrel.client.platform.ClientCommands;
import dev.ostrel.client.platform.ClientCommands.Call;
import dev.ostrel.client.platform.ClientCommands.Failure;
import dev.ostrel.client.platform.ClientCommands.Node;
import dev.ostrel.client.platform.ConnectPort;
import dev.ostrel.client.platform.LogPort;
import java.util.Comparator;
import java.util.List;
import java.util.Optional;
import java.util.UUID;
import java.util.concurrent.Executor;

/**
 * The "/ostrel hosting" and "/ostrel join" client commands: list the product users who host a world and
 * join one of them. Joining always takes a second, confirming step, and only ever connects to a relay
 * address the host list accepted.
 */
final class HostingCommands {
    private final RemoteHosting hosting;
    private final ConnectPort connect;
    private final Executor clientThread;
    private final LogPort log;

    HostingCommands(RemoteHosting hosting, ConnectPort connect, Executor clientThread, LogPort log) {
        this.hosting = hosting;
        this.connect = connect;
        this.clientThread = clientThread;
        this.log = log;
    }

    Node tree() {
        return Node.literal("ostrel")
                .then(Node.literal("hosting").executes(this::list))
                .then(Node.literal("join")
                        .then(Node.word("player", this::hostNames).executes(this::offer)
                                .then(Node.literal("confirm").executes(this::join))));
    }

    private List<String> hostNames() {
        return hosting.hosts().stream().map(hosting::nameOf).sorted(String.CASE_INSENSITIVE_ORDER).toList();
    }

    private void list(Call call) {
        List<UUID> hosts = hosting.hosts().stream()
                .sorted(Comparator.comparing(hosting::nameOf, String.CASE_INSENSITIVE_ORDER)).toList();
        if (hosts.isEmpty()) {
            call.reply("None of your Ostrel friends is hosting a world.", "", "");
            return;
        }
        for (UUID id : hosts) {
            Optional<String> address = hosting.addressOf(id);
            if (address.isPresent()) {
                String name = hosting.nameOf(id);
                call.reply(name + " \u2014 " + address.get() + "  ", "[Join]", "/ostrel join " + name);
            }
        }
    }

    private record Host(String name, String address) {}

    private Host host(Call call) throws Failure {
        String player = call.word("player");
        Optional<UUID> id = hosting.resolve(player);
        Optional<String> address = id.flatMap(hosting::addressOf);
        if (address.isEmpty()) {
            throw new Failure(player + " is not hosting a world right now.");
        }
        return new Host(hosting.nameOf(id.get()), address.get());
    }

    /** A game that cannot connect is never offered a join: leaving first would strand the player. */
    private void refuseWithoutConnecting() throws Failure {
        if (!connect.canConnect()) {
            throw new Failure("Joining a friend's world does not work in this version of the game.");
        }
    }

    private void offer(Call call) throws Failure {
        Host h = host(call);
        refuseWithoutConnecting();
        call.reply("Joining " + h.name() + " leaves this world.  ", "[Leave and join]",
                "/ostrel join " + h.name() + " confirm");
    }

    private void join(Call call) throws Failure {
        Host h = host(call);
        refuseWithoutConnecting();
        clientThread.execute(() -> {
            try {
                if (connect.worldLoaded() && !connect.leave("Joining " + h.name() + "'s world")) {
                    throw new IllegalStateException("the game cannot leave the world");
                }
                if (!connect.connect(h.address(), h.name() + "'s world")) {
                    throw new IllegalStateException("the game cannot connect to a server");
                }
            } catch (RuntimeException e) {
                log.log("ostrel", LogPort.Level.WARN,
                        "Ostrel: joining " + h.name() + " at " + h.address() + " failed: " + e, null);
            }
        });
    }
}
