package dev.ostrel.standin.game;

import dev.ostrel.client.platform.ClientEvents;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.ClipboardPort;
import dev.ostrel.client.platform.OptionStore;
import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.HostSystem;
import dev.ostrel.client.platform.HudLayers;
import dev.ostrel.client.platform.KeyBindings;
import dev.ostrel.client.platform.LoaderPort;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.MonotonicClock;
import dev.ostrel.client.platform.Networking;
import dev.ostrel.client.platform.ParticleRegistry;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.ResourceReloads;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.platform.TextureRegistry;
import dev.ostrel.client.platform.VideoPort;
import dev.ostrel.client.platform.WindowPort;
import dev.ostrel.standin.loader.LaunchOptions;
import java.io.IOException;
import java.io.PrintWriter;
import java.io.StringWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.LocalTime;
import java.time.format.DateTimeFormatter;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.Consumer;

/**
 * The stand-in game's own ports, installed before the mod's Fabric binding goes over them: they answer
 * for the ports the binding leaves unbound (and for the host and clock), and hold the in-memory client's
 * state the stand-in's game classes answer from. The ports the binding binds are reached only when a
 * binding fails.
 */
final class StandinPlatform implements GamePlatform {
    private static final DateTimeFormatter TIME = DateTimeFormatter.ofPattern("HH:mm:ss");
    private static final Set<String> KEY_NAMES = Set.of("key.keyboard.right.shift", "key.keyboard.c",
            "key.keyboard.b", "key.keyboard.k", "key.keyboard.j", "key.keyboard.r", "key.keyboard.f3",
            "key.keyboard.escape");

    final LaunchOptions options;
    final Map<String, String> versions;
    final MonotonicClock clock;
    final List<String> log = new CopyOnWriteArrayList<>();

    final List<Runnable> startTick = new CopyOnWriteArrayList<>();
    final List<Runnable> endTick = new CopyOnWriteArrayList<>();
    final List<Runnable> started = new CopyOnWriteArrayList<>();
    final List<Runnable> stopping = new CopyOnWriteArrayList<>();
    final List<Consumer<String>> chat = new CopyOnWriteArrayList<>();
    final List<ClientEvents.GameMessageListener> gameMessages = new CopyOnWriteArrayList<>();
    final List<Runnable> joins = new CopyOnWriteArrayList<>();
    final List<Runnable> disconnects = new CopyOnWriteArrayList<>();

    final Set<String> channels = new LinkedHashSet<>();
    final Map<String, List<Networking.PayloadListener>> receivers = new LinkedHashMap<>();
    final List<String> sent = new CopyOnWriteArrayList<>();
    final Set<String> serverChannels = new LinkedHashSet<>();

    final Map<String, StandinKey> keys = new LinkedHashMap<>();
    final Map<String, HudLayers.HudLayer> hudLayers = new LinkedHashMap<>();
    /** The game's own HUD elements, drawn before the mods' layers; other mods' elements join them. */
    final Map<String, HudLayers.HudLayer> gameElements = new LinkedHashMap<>();

    {
        gameElements.put("minecraft:crosshair", (c, pt) -> c.text("+", c.width() / 2, c.height() / 2, 0xFFFFFFFF));
        gameElements.put("minecraft:boss_bar", (c, pt) -> {
            if (this.state.bossBars > 0) {
                c.text("boss bars " + this.state.bossBars, 0, 0, 0xFFFFFFFF);
            }
        });
        gameElements.put("minecraft:scoreboard", (c, pt) -> {
            if (this.state.sidebarTitle != null) {
                c.text(this.state.sidebarTitle, 0, 0, 0xFFFFFFFF);
            }
        });
        gameElements.put("minecraft:overlay_message", (c, pt) -> {});
        gameElements.put("minecraft:title", (c, pt) -> {});
    }
    final Map<String, Double> gameOptions = new LinkedHashMap<>();
    final Map<String, int[]> textures = new LinkedHashMap<>();
    /** The size of each texture the game's texture manager holds, by id. */
    final Map<String, int[]> textureSizes = new LinkedHashMap<>();
    final Map<String, Runnable[]> reloadListeners = new LinkedHashMap<>();
    final Set<String> particleTypes = new LinkedHashSet<>();
    final RecordingCanvas canvas = new RecordingCanvas(1920, 1080);
    final StandinState state = new StandinState();

    Optional<ScreenPort.GameScreen> screen = Optional.empty();
    Consumer<Optional<ScreenPort.GameScreen>> screenSetter = s -> screen = s;
    String clipboardText;
    boolean levelLoaded;
    long levelTicks;
    String serverAddress;
    volatile boolean stopRequested;
    boolean fullscreen;
    final List<LevelView.PlayerView> players = new ArrayList<>();
    /** The tab list's players; the stand-in lists the players of its world. */
    final List<LevelView.Listed> tabList = new ArrayList<>();

    StandinPlatform(LaunchOptions options, Map<String, String> versions, MonotonicClock clock) {
        this.options = options;
        this.versions = versions;
        this.clock = clock;
        gameOptions.put(OptionStore.CHAT_SCALE, 1.0);
        gameOptions.put(OptionStore.CHAT_HEIGHT_UNFOCUSED, 0.4375);
        gameOptions.put(OptionStore.TEXT_BACKGROUND_OPACITY, 0.5);
        gameOptions.put(OptionStore.GAMMA, 0.5);
        readOptionsFile();
    }

    /** A key binding whose presses a test queues. */
    static final class StandinKey implements KeyBindings.KeyHandle {
        final String category;
        final Optional<String> defaultKey;
        int pending;
        boolean down;

        StandinKey(String category, Optional<String> defaultKey) {
            this.category = category;
            this.defaultKey = defaultKey;
        }

        @Override
        public boolean consumeClick() {
            if (pending > 0) {
                pending--;
                return true;
            }
            return false;
        }

        @Override
        public boolean isDown() {
            return down;
        }
    }

    /** A screen of the stand-in: a kind and a title. */
    record StandinScreen(String kind, String title) implements ScreenPort.GameScreen {}

    record StandinPlayer(UUID id, String name, double x, double y, double z, float bodyYaw)
            implements LevelView.PlayerView {}

    Path optionsFile() {
        return options.gameDir().resolve("options.txt");
    }

    private void readOptionsFile() {
        try {
            for (String line : Files.readAllLines(optionsFile(), StandardCharsets.UTF_8)) {
                int colon = line.indexOf(':');
                if (colon > 0) {
                    try {
                        gameOptions.put(line.substring(0, colon), Double.parseDouble(line.substring(colon + 1).trim()));
                    } catch (NumberFormatException ignored) {
                        // non-numeric options are not modelled
                    }
                }
            }
        } catch (IOException ignored) {
            // no options file yet: the defaults apply
        }
    }

    void writeOptionsFile() {
        StringBuilder sb = new StringBuilder();
        gameOptions.forEach((k, v) -> sb.append(k).append(':').append(v).append('\n'));
        try {
            Files.createDirectories(options.gameDir());
            Files.writeString(optionsFile(), sb.toString(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            logLine("standin", LogPort.Level.ERROR, "Failed to save options: " + e, null);
        }
    }

    void logLine(String logger, LogPort.Level level, String message, Throwable error) {
        String entry = level + " " + logger + ": " + message;
        log.add(entry);
        if (error != null) {
            StringWriter sw = new StringWriter();
            error.printStackTrace(new PrintWriter(sw));
            log.add(sw.toString().trim());
        }
        if (options.printLog() && (level != LogPort.Level.DEBUG || options.debugLog())) {
            System.out.println("[" + LocalTime.now().format(TIME) + "] [Render thread/" + level + "]: (" + logger
                    + ") " + message);
            if (error != null) {
                error.printStackTrace(System.out);
            }
        }
    }

    // --- ports ---

    private final LoaderPort loader = new LoaderPort() {
        @Override
        public Optional<String> modVersion(String modId) {
            return Optional.ofNullable(versions.get(modId));
        }

        @Override
        public Path gameDir() {
            return options.gameDir();
        }

        @Override
        public Path configDir() {
            return options.gameDir().resolve("config");
        }

        @Override
        public boolean isDevelopment() {
            return false;
        }
    };

    private final ClientEvents events = new ClientEvents() {
        @Override
        public void onStartTick(Runnable callback) {
            startTick.add(callback);
        }

        @Override
        public void onEndTick(Runnable callback) {
            endTick.add(callback);
        }

        @Override
        public void onClientStarted(Runnable callback) {
            started.add(callback);
        }

        @Override
        public void onClientStopping(Runnable callback) {
            stopping.add(callback);
        }

        @Override
        public void onChatMessage(Consumer<String> callback) {
            chat.add(callback);
        }

        @Override
        public void onGameMessage(GameMessageListener callback) {
            gameMessages.add(callback);
        }

        @Override
        public void onJoin(Runnable callback) {
            joins.add(callback);
        }

        @Override
        public void onDisconnect(Runnable callback) {
            disconnects.add(callback);
        }
    };

    private final Networking networking = new Networking() {
        @Override
        public void registerChannel(String channel) {
            channels.add(channel);
        }

        @Override
        public void onReceive(String channel, PayloadListener listener) {
            receivers.computeIfAbsent(channel, c -> new CopyOnWriteArrayList<>()).add(listener);
        }

        @Override
        public boolean send(String channel, byte[] payload) {
            if (serverAddress == null || !serverChannels.contains(channel)) {
                return false;
            }
            sent.add(channel + " " + payload.length);
            return true;
        }
    };

    private final KeyBindings keyBindings = new KeyBindings() {
        @Override
        public boolean knowsKey(String keyName) {
            return KEY_NAMES.contains(keyName);
        }

        @Override
        public KeyHandle register(String category, String translationKey, Optional<String> defaultKey) {
            StandinKey k = new StandinKey(category, defaultKey);
            keys.put(translationKey, k);
            return k;
        }
    };

    /**
     * The option port the binding leaves: it answers as the detached platform does (the game's options are
     * reached through the binding, the stand-in's option instances keep their values in gameOptions).
     */
    private final OptionStore detachedOptions = new OptionStore() {
        @Override
        public double number(String key, double fallback) {
            return fallback;
        }

        @Override
        public void setNumber(String key, double value) {}

        @Override
        public void save() {}
    };

    private final TextureRegistry textureRegistry = new TextureRegistry() {
        @Override
        public void register(String id, int width, int height, int[] argb) {
            textures.put(id, argb.clone());
        }

        @Override
        public void release(String id) {
            textures.remove(id);
        }

        @Override
        public boolean has(String id) {
            return textures.containsKey(id);
        }
    };

    final List<java.util.function.BiConsumer<ScreenPort.GameScreen, ScreenPort.InitWidgets>> afterInit =
            new CopyOnWriteArrayList<>();
    /** Local chat lines the mod added: the lead text, then the link in brackets when there is one. */
    final List<String> chatLines = new CopyOnWriteArrayList<>();
    StandinPauseMenu pauseMenu;

    private final ScreenPort screens = new ScreenPort() {
        @Override
        public Optional<GameScreen> current() {
            return screen;
        }

        @Override
        public void set(Optional<GameScreen> s) {
            screenSetter.accept(s);
        }

        @Override
        public void onAfterInit(java.util.function.BiConsumer<GameScreen, InitWidgets> listener) {
            afterInit.add(listener);
        }

        /** Each preview id's last view, so an unchanged avatar is blitted without being cast again. */
        private final Map<Integer, AvatarView> avatars = new java.util.HashMap<>();

        @Override
        public boolean drawAvatar(RenderSubmission.Canvas canvas, AvatarView view) {
            if (!state.player) {
                return false;
            }
            String id = "standin:avatar/" + view.previewId();
            if (!view.equals(avatars.get(view.previewId())) || !textures.containsKey(id)) {
                int[] pixels = StandinAvatars.render(skin(), view);
                if (pixels == null) {
                    return false;
                }
                textureRegistry.register(id, view.x1() - view.x0(), view.y1() - view.y0(), pixels);
                avatars.put(view.previewId(), view);
            }
            canvas.blit(id, view.x0(), view.y0(), view.x1() - view.x0(), view.y1() - view.y0());
            return true;
        }

        @Override
        public boolean drawFace(RenderSubmission.Canvas canvas, int x, int y, int size) {
            return state.player && StandinAvatars.drawFace(canvas, skin(), x, y, size);
        }

        private int[] skin() {
            return state.skin != null ? state.skin : StandinAvatars.defaultSkin();
        }
    };

    private final dev.ostrel.client.platform.ChatPort chatPort = new dev.ostrel.client.platform.ChatPort() {
        @Override
        public void systemLine(String lead, String link, String command, String hover) {
            chatLines.add(link.isEmpty() ? lead : lead + link + " -> " + command);
        }

        @Override
        public void actionBar(String message) {
            chatLines.add("[action bar] " + message);
        }
    };

    @Override
    public dev.ostrel.client.platform.ChatPort chat() {
        return chatPort;
    }

    final StandinCommands commands = new StandinCommands();
    final StandinConnections connections = new StandinConnections(() -> levelLoaded,
            reason -> StandinGame.current().leaveWorld());

    @Override
    public dev.ostrel.client.platform.ClientCommands commands() {
        return commands;
    }

    @Override
    public dev.ostrel.client.platform.ConnectPort connections() {
        return connections;
    }

    /** The pack port the binding leaves: it answers as the detached platform does. */
    @Override
    public dev.ostrel.client.platform.PackRepository packs() {
        return dev.ostrel.client.platform.PackRepository.NONE;
    }

    private final ClipboardPort clipboard = new ClipboardPort() {
        @Override
        public Optional<String> text() {
            return Optional.ofNullable(clipboardText);
        }

        @Override
        public void setText(String text) {
            clipboardText = text;
        }

        @Override
        public boolean setImage(int width, int height, int[] argb) {
            return false;
        }
    };

    private final WindowPort window = new WindowPort() {
        @Override
        public int framebufferWidth() {
            return canvas.width();
        }

        @Override
        public int framebufferHeight() {
            return canvas.height();
        }

        @Override
        public boolean fullscreen() {
            return fullscreen;
        }

        @Override
        public boolean focused() {
            return true;
        }

        @Override
        public boolean iconified() {
            return false;
        }

        @Override
        public int refreshRate() {
            return 60;
        }
    };

    /** The flat world: every block below the state's ground height is a full block, every chunk loaded. */
    private final dev.ostrel.client.platform.BlockShapes shapes = new dev.ostrel.client.platform.BlockShapes() {
        @Override
        public Object levelKey() {
            return levelLoaded ? state.dimension : "";
        }

        @Override
        public boolean chunkLoaded(int blockX, int blockZ) {
            return levelLoaded;
        }

        @Override
        public double collisionTop(int x, int y, int z) {
            return !Double.isNaN(state.groundY) && y + 1 <= state.groundY ? 1 : Double.NaN;
        }
    };

    @Override
    public dev.ostrel.client.platform.BlockShapes blockShapes() {
        return shapes;
    }

    private final LevelView world = new LevelView() {
        @Override
        public boolean hasLevel() {
            return levelLoaded;
        }

        @Override
        public Optional<PlayerView> localPlayer() {
            return levelLoaded && !players.isEmpty() ? Optional.of(players.get(0)) : Optional.empty();
        }

        @Override
        public List<PlayerView> players() {
            return Collections.unmodifiableList(players);
        }

        @Override
        public Optional<String> serverAddress() {
            return Optional.ofNullable(serverAddress);
        }

        @Override
        public long levelTicks() {
            return levelTicks;
        }

        @Override
        public List<Listed> tabList() {
            if (!levelLoaded) {
                return List.of();
            }
            List<Listed> listed = new ArrayList<>(tabList);
            for (PlayerView p : players) {
                if (listed.stream().noneMatch(l -> l.id().equals(p.id()))) {
                    listed.add(new Listed(p.id(), p.name()));
                }
            }
            return listed;
        }
    };

    private final HostSystem host = new HostSystem() {
        @Override
        public String osName() {
            return options.osName();
        }

        @Override
        public boolean raiseTimerResolution() {
            return options.osName().toLowerCase(Locale.ROOT).contains("windows");
        }

        @Override
        public void requestStop() {
            stopRequested = true;
        }

        @Override
        public boolean openFolder(Path dir) {
            logLine("standin", LogPort.Level.INFO, "file manager asked to show " + dir, null);
            return true;
        }
    };

    /** The parts of the video port the binding leaves answer as the detached platform does. */
    @Override
    public VideoPort video() {
        return VideoPort.NONE;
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
    public Networking networking() {
        return networking;
    }

    @Override
    public KeyBindings keys() {
        return keyBindings;
    }

    @Override
    public HudLayers hud() {
        return new HudLayers() {
            @Override
            public void addLast(String layerId, HudLayer layer) {
                hudLayers.put(layerId, layer);
            }

            @Override
            public boolean wrap(String elementId, java.util.function.UnaryOperator<HudLayer> wrapper) {
                HudLayer inner = gameElements.get(elementId);
                if (inner == null) {
                    return false;
                }
                gameElements.put(elementId, wrapper.apply(inner));
                return true;
            }
        };
    }

    @Override
    public OptionStore options() {
        return detachedOptions;
    }

    @Override
    public TextureRegistry textures() {
        return textureRegistry;
    }

    @Override
    public RenderSubmission render() {
        return () -> canvas;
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
    public LogPort logs() {
        return this::logLine;
    }

    @Override
    public MonotonicClock clock() {
        return clock;
    }

    @Override
    public ResourceReloads reloads() {
        return (id, prepare, apply) -> reloadListeners.put(id, new Runnable[] {prepare, apply});
    }

    @Override
    public ParticleRegistry particles() {
        return particleTypes::add;
    }

    @Override
    public LevelView world() {
        return world;
    }

    @Override
    public HostSystem host() {
        return host;
    }

    @Override
    public StandinState state() {
        return state;
    }
}
