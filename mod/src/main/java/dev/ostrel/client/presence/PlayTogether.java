package dev.ostrel.client.presence;

import dev.ostrel.client.platform.ClientCommands;
import dev.ostrel.client.platform.ConnectPort;
import dev.ostrel.client.platform.LogPort;
import java.util.UUID;
import java.util.concurrent.Executor;

/** Which product users are hosting a world, and the client commands to list and join them. */
public final class PlayTogether {
    private PlayTogether() {}

    public static boolean isHosting(UUID id) {
        return id != null && OstrelPresence.hosting().isHosting(id);
    }

    /** Registers "/ostrel hosting" and "/ostrel join"; the join runs on {@code clientThread}. */
    public static void register(ClientCommands commands, RemoteHosting hosting, ConnectPort connect,
                                Executor clientThread, LogPort log) {
        commands.register(new HostingCommands(hosting, connect, clientThread, log).tree());
    }
}
