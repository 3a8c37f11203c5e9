package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.BlockShapes;
import dev.ostrel.client.platform.ChatPort;
import dev.ostrel.client.platform.ClientCommands;
import dev.ostrel.client.platform.ClientEvents;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.ClipboardPort;
import dev.ostrel.client.platform.ConnectPort;
import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.HostSystem;
import dev.ostrel.client.platform.HudLayers;
import dev.ostrel.client.platform.KeyBindings;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.LoaderPort;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.MonotonicClock;
import dev.ostrel.client.platform.Networking;
import dev.ostrel.client.platform.OptionStore;
import dev.ostrel.client.platform.PackRepository;
import dev.ostrel.client.platform.ParticleRegistry;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.ResourceReloads;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.platform.TextureRegistry;
import dev.ostrel.client.platform.VideoPort;
import dev.ostrel.client.platform.WindowPort;
import java.util.List;
import java.util.Optional;
import net.fabricmc.loader.api.FabricLoader;

/**
 * The ports on the real mod loader and game. The loader, log (with listening to another logger's lines
 * through the game's logging library), client events, payload channels, key bindings, window, resource
 * reload listeners, clipboard, chat, client commands, server connections, particle types, the numeric
 * options, the HUD layers and textures are bound to the public API; every other port answers as the
 * detached platform does (its features stay off), and says so once in the log. A port whose API member
 * is missing in this game falls back the same way, with one line naming it.
 */
final class FabricPlatform implements GamePlatform {
    /** The ports that are not bound to the real game yet. */
    static final List<String> UNBOUND = List.of("option choices and ranges", "render submission",
            "screens", "level view", "block shapes", "client state", "video", "resource packs");

    /**
     * The performance switches whose only hook has no binding here: the game objects they work on (the
     * item model resolver's arguments, the terrain draw lists and shaders, the packet queue, Sodium's
     * build budget) are not in the declared surface.
     */
    static final java.util.Map<String, String> UNBOUND_SWITCHES = java.util.Map.of(
            "guiItemResolveCache", "the item model resolver's call is not bound to this game",
            "terrainSpike", "the terrain draw list is not bound to this game",
            "terrainMultiDraw", "the terrain draw groups and shader are not bound to this game",
            "packetBudget", "the game's packet queue is not bound to this game",
            "joinMeshBurst", "Sodium's chunk build budget is not bound to this game");

    private final GamePlatform fallback;
    private final LoaderPort loader;
    private final LogPort logs;
    private final ClientEvents events;
    private final WindowPort window;
    private final ResourceReloads reloads;
    private final Networking networking;
    private final KeyBindings keys;
    private final ClipboardPort clipboard;
    private final ChatPort chat;
    private final ParticleRegistry particles;
    private final OptionStore options;
    private final ClientCommands commands;
    private final ConnectPort connections;
    private final HudLayers hud;
    private final TextureRegistry textures;

    private FabricPlatform(GamePlatform fallback, FabricLoader fabric) {
        this.fallback = fallback;
        this.loader = PortBinding.bind("loader", () -> new FabricLoaderPort(fabric), fallback.loader(), fallback.logs());
        this.logs = PortBinding.bind("log", Slf4jLogPort::new, fallback.logs(), fallback.logs());
        this.events = PortBinding.bind("client events", () -> new FabricClientEvents(logs), fallback.events(), logs);
        this.window = new FabricWindow(fallback.window(), logs);
        this.reloads = new FabricResourceReloads(logs);
        this.networking = new FabricNetworking(logs);
        this.keys = new FabricKeyBindings(fallback.keys(), logs);
        this.clipboard = new FabricClipboard(fallback.clipboard(), logs);
        this.chat = new FabricChat(fallback.chat(), logs);
        this.particles = new FabricParticles(logs);
        this.options = new FabricOptions(fallback.options(), logs);
        this.commands = PortBinding.bind("client commands", () -> new FabricCommands(logs), fallback.commands(), logs);
        this.connections = new FabricConnections(logs);
        this.hud = new FabricHud(logs);
        this.textures = new FabricTextures(fallback.textures(), logs);
        logs.log("ostrel", LogPort.Level.INFO, "Ostrel: ports not bound to this game (their features are off): "
                + String.join(", ", UNBOUND), null);
    }

    /** The loader's ports, or empty when the loader's API is not there (no loader, or not yet started). */
    static Optional<GamePlatform> create(GamePlatform fallback) {
        FabricLoader fabric;
        try {
            fabric = FabricLoader.getInstance();
        } catch (LinkageError | RuntimeException e) {
            return Optional.empty();
        }
        return fabric == null ? Optional.empty() : Optional.of(new FabricPlatform(fallback, fabric));
    }

    @Override
    public LoaderPort loader() {
        return loader;
    }

    @Override
    public ClientEvents events() {
        return events;
    }

    @Override
    public LogPort logs() {
        return logs;
    }

    @Override
    public MonotonicClock clock() {
        return fallback.clock();
    }

    @Override
    public HostSystem host() {
        return fallback.host();
    }

    @Override
    public Networking networking() {
        return networking;
    }

    @Override
    public KeyBindings keys() {
        return keys;
    }

    @Override
    public HudLayers hud() {
        return hud;
    }

    @Override
    public OptionStore options() {
        return options;
    }

    @Override
    public TextureRegistry textures() {
        return textures;
    }

    @Override
    public RenderSubmission render() {
        return fallback.render();
    }

    @Override
    public ScreenPort screens() {
        return fallback.screens();
    }

    @Override
    public ClipboardPort clipboard() {
        return clipboard;
    }

    @Override
    public WindowPort window() {
        return window;
    }

    @Override
    public ResourceReloads reloads() {
        return reloads;
    }

    @Override
    public ParticleRegistry particles() {
        return particles;
    }

    @Override
    public LevelView world() {
        return fallback.world();
    }

    @Override
    public BlockShapes blockShapes() {
        return fallback.blockShapes();
    }

    @Override
    public java.util.Map<String, String> unboundSwitches() {
        return UNBOUND_SWITCHES;
    }

    @Override
    public ClientState state() {
        return fallback.state();
    }

    @Override
    public VideoPort video() {
        return fallback.video();
    }

    @Override
    public ChatPort chat() {
        return chat;
    }

    @Override
    public ClientCommands commands() {
        return commands;
    }

    @Override
    public ConnectPort connections() {
        return connections;
    }

    @Override
    public PackRepository packs() {
        return fallback.packs();
    }
}
