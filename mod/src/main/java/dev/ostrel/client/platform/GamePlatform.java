package dev.ostrel.client.platform;

/**
 * Everything the mod needs from the game and its mod loader, as one set of ports. The running game
 * supplies an implementation before the entry points run; the mod never talks to the game in any
 * other way.
 */
public interface GamePlatform {
    LoaderPort loader();

    ClientEvents events();

    Networking networking();

    KeyBindings keys();

    HudLayers hud();

    OptionStore options();

    TextureRegistry textures();

    RenderSubmission render();

    ScreenPort screens();

    ClipboardPort clipboard();

    WindowPort window();

    LogPort logs();

    MonotonicClock clock();

    ResourceReloads reloads();

    ParticleRegistry particles();

    LevelView world();

    HostSystem host();

    /**
     * Performance switches (their option keys in the "perf" entry) with nothing behind them on this game
     * (no hook in place and bound, or no backend installed), each with why: they read as off whatever
     * features.json says. Asked once, at the first switch refresh. None by default.
     */
    default java.util.Map<String, String> unboundSwitches() {
        return java.util.Map.of();
    }

    /** Block collision shapes of the loaded level; none by default. */
    default BlockShapes blockShapes() {
        return BlockShapes.NONE;
    }

    /** The local player, connection, camera and world; none by default. */
    default ClientState state() {
        return ClientState.NONE;
    }

    /** The graphics device, presets, window attributes and sound gain; none by default. */
    default VideoPort video() {
        return VideoPort.NONE;
    }

    /** The open container screen; none by default. */
    default ContainerPort containers() {
        return ContainerPort.NONE;
    }

    /** Local chat lines and the action bar; none by default. */
    default ChatPort chat() {
        return ChatPort.NONE;
    }

    /** Commands typed in chat that the client answers itself; none by default. */
    default ClientCommands commands() {
        return ClientCommands.NONE;
    }

    /** Leaving the world and connecting to a server; none by default. */
    default ConnectPort connections() {
        return ConnectPort.NONE;
    }

    /** The game's resource-pack repository and the shader-pack folder; none by default. */
    default PackRepository packs() {
        return PackRepository.NONE;
    }
}
