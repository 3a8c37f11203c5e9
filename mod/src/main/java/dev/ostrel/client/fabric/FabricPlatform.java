package dev.ostrel.client.fabric;

import dev.ostrel.client.perf.OstrelEntityCull;
import dev.ostrel.client.platform.BlockShapes;
import dev.ostrel.client.platform.ChatPort;
import dev.ostrel.client.platform.ClientCommands;
import dev.ostrel.client.platform.ClientEvents;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.ClipboardPort;
import dev.ostrel.client.platform.ConnectPort;
import dev.ostrel.client.platform.ContainerPort;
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
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.function.Function;
import net.fabricmc.loader.api.FabricLoader;

/**
 * The ports on the real mod loader and game. The loader, log (with listening to another logger's lines
 * through the game's logging library), client events, payload channels, key
 * bindings, window, resource reload listeners, clipboard, chat, client commands, server connections,
 * particle types, the options, the HUD layers, textures, screens (with the after-init screen event),
 * the open container screen, the level view, the local player's and the client's state, block shapes, the
 * drawing on the level's players, video (graphics preset and the game window), resource packs, the clock
 * (the game's own time source) and the host system are bound to the public API or the runtime, and the
 * entity culling worker reads the client's level through {@link FabricCullWorld}; every
 * other port answers as the
 * detached platform does (its features stay off), and the log names them once, as read off the ports
 * themselves. The performance switches with nothing behind them on this game read as off
 * ({@link SwitchBacking}). A port whose API member
 * is missing in this game falls back the same way, with one line naming it.
 */
final class FabricPlatform implements GamePlatform {
    /**
     * The ports by the names the log gives them, each read from a platform: a port this binding answers
     * with the fallback's own object is not bound to this game (never bound here, or fallen back when its
     * API was missing).
     */
    private static final List<Map.Entry<String, Function<GamePlatform, Object>>> PORTS = List.of(
            Map.entry("loader", GamePlatform::loader), Map.entry("log", GamePlatform::logs),
            Map.entry("client events", GamePlatform::events), Map.entry("payload channels", GamePlatform::networking),
            Map.entry("key bindings", GamePlatform::keys), Map.entry("HUD layers", GamePlatform::hud),
            Map.entry("options", GamePlatform::options), Map.entry("textures", GamePlatform::textures),
            Map.entry("render submission", GamePlatform::render), Map.entry("screens", GamePlatform::screens),
            Map.entry("clipboard", GamePlatform::clipboard), Map.entry("window", GamePlatform::window),
            Map.entry("resource reloads", GamePlatform::reloads), Map.entry("particle types", GamePlatform::particles),
            Map.entry("level view", GamePlatform::world), Map.entry("block shapes", GamePlatform::blockShapes),
            Map.entry("client state", GamePlatform::state), Map.entry("video", GamePlatform::video),
            Map.entry("containers", GamePlatform::containers), Map.entry("chat", GamePlatform::chat),
            Map.entry("client commands", GamePlatform::commands), Map.entry("server connections", GamePlatform::connections),
            Map.entry("resource packs", GamePlatform::packs));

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
    private final ScreenPort screens;
    private final ContainerPort containers;
    private final LevelView world;
    private final ClientState state;
    private final MonotonicClock clock;
    private final HostSystem host;
    private final VideoPort video;
    private final PackRepository packs;
    private final BlockShapes blockShapes;
    private final RenderSubmission render;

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
        this.screens = PortBinding.bind("screens", () -> new FabricScreens(fallback.screens(), logs), fallback.screens(), logs);
        this.containers = PortBinding.bind("containers", () -> new FabricContainers(logs), fallback.containers(), logs);
        this.world = new FabricLevelView(fallback.world(), logs);
        GameCamera camera = new GameCamera(logs);
        this.state = new FabricClientState(fallback.state(), logs, camera);
        this.clock = PortBinding.bind("clock", () -> new GameClock(fallback.clock(), logs), fallback.clock(), logs);
        this.host = new FabricHost(logs);
        this.video = new FabricVideo(fallback.video(), logs);
        this.packs = new FabricPacks(fallback.packs(), logs);
        FabricBlockShapes shapes = new FabricBlockShapes(fallback.blockShapes(), logs);
        this.blockShapes = shapes;
        this.render = new FabricRenderSubmission(fallback.render(), logs, camera);
        PortBinding.register("the entity culling worker's level",
                () -> OstrelEntityCull.install(new FabricCullWorld(shapes, logs)), logs);
        String game = this.loader.modVersion("minecraft").orElse("");
        PortBinding.register("the emote engine's player models", () -> FabricEmoteModels.install(game, logs), logs);
        List<String> unbound = unboundPorts(this, fallback);
        if (!unbound.isEmpty()) {
            logs.log("ostrel", LogPort.Level.INFO, "Ostrel: ports not bound to this game (their features are off): "
                    + String.join(", ", unbound), null);
        }
    }

    /**
     * The ports the platform leaves to the fallback, by name: those it answers with the fallback's own
     * object, and the parts a bound port still answers as the fallback does.
     */
    static List<String> unboundPorts(GamePlatform platform, GamePlatform fallback) {
        List<String> names = new ArrayList<>();
        for (Map.Entry<String, Function<GamePlatform, Object>> port : PORTS) {
            Object bound = port.getValue().apply(platform);
            if (bound == port.getValue().apply(fallback)) {
                names.add(port.getKey());
            } else if (bound instanceof PartlyBound part) {
                names.addAll(part.leftToFallback());
            }
        }
        return names;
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
        return clock;
    }

    @Override
    public HostSystem host() {
        return host;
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
        return render;
    }

    @Override
    public ScreenPort screens() {
        return screens;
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
        return world;
    }

    @Override
    public BlockShapes blockShapes() {
        return blockShapes;
    }

    @Override
    public java.util.Map<String, String> unboundSwitches() {
        return SwitchBacking.unbound(SwitchBacking.running(FabricPlatform.class.getClassLoader(),
                loader.isModLoaded("sodium")));
    }

    @Override
    public ClientState state() {
        return state;
    }

    @Override
    public VideoPort video() {
        return video;
    }

    @Override
    public ContainerPort containers() {
        return containers;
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
        return packs;
    }
}
