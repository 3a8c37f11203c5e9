package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.HostSystem;
import dev.ostrel.client.platform.LogPort;
import java.nio.file.Path;
import net.minecraft.client.Minecraft;
import net.minecraft.util.Util;

/**
 * The system below the game. The operating system's name and the environment are the runtime's own; the
 * timer resolution is not raised here (that is the pre-launch entry point's, before this binding exists,
 * and no native call is bound for it). Stopping asks the game's client to stop, and a folder is shown
 * through the game's own helper for opening addresses with the system. A member this game lacks turns
 * that one answer off with one line.
 */
final class FabricHost implements HostSystem {
    private final GameCalls calls;

    FabricHost(LogPort log) {
        this.calls = new GameCalls("host", log);
    }

    @Override
    public String osName() {
        return System.getProperty("os.name", "");
    }

    @Override
    public boolean raiseTimerResolution() {
        return false;
    }

    @Override
    public void requestStop() {
        calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            if (client != null) {
                client.stop();
            }
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
    }

    @Override
    public boolean openFolder(Path dir) {
        return calls.get(() -> {
            Util.getPlatform().openUri(dir.toUri().toString());
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
    }
}
