package dev.ostrel.standin.game;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.bench.BenchPorts;
import dev.ostrel.client.perf.PerfFrames;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.standin.loader.LaunchOptions;
import dev.ostrel.standin.loader.ModMetadata;
import dev.ostrel.standin.loader.PreparedHook;
import dev.ostrel.standin.loader.StandinLoader;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;
import java.util.function.Consumer;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import net.fabricmc.api.ClientModInitializer;
import net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientLifecycleEvents;
import net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientTickEvents;
import net.fabricmc.fabric.api.client.networking.v1.ClientPlayConnectionEvents;
import net.fabricmc.fabric.api.networking.v1.PacketSender;
import net.fabricmc.loader.api.entrypoint.PreLaunchEntrypoint;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.Gui;
import net.minecraft.client.gui.GuiGraphicsExtractor;
import net.minecraft.client.gui.Hud;
import net.minecraft.client.Options;
import net.minecraft.client.gui.screens.PauseScreen;
import net.minecraft.client.gui.screens.options.VideoSettingsScreen;
import net.minecraft.client.gui.screens.packs.PackSelectionScreen;
import net.minecraft.server.packs.repository.PackRepository;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.gui.screens.TitleScreen;
import net.minecraft.client.input.CharacterEvent;
import net.minecraft.client.input.KeyEvent;
import net.minecraft.client.input.MouseButtonEvent;
import net.minecraft.client.input.MouseButtonInfo;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.client.multiplayer.ClientPacketListener;
import net.minecraft.network.chat.Component;
import org.lwjgl.glfw.GLFW;
import org.spongepowered.asm.mixin.extensibility.IMixinConfigPlugin;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/**
 * The headless client: start-up with the mods' entry points and hooks, a tick loop, screens, a
 * singleplayer level with saves, and options. Deterministic when started with a manual clock.
 */
public final class StandinGame implements GameControl {
    private static final String LOGGER = "standin";
    private static volatile StandinGame current;

    /** The in-memory client the game's classes answer from. */
    private final ClientData data;
    /** The game's time source when a test or the frame clock moves it; null: real time. */
    private final ManualClock manualClock;
    /** The clock moves by each frame's time at the frame-rate limit, not by 50 ms a tick. */
    private final boolean frameClock;
    private final List<ModMetadata> mods;
    /** The hook configurations' plugins the loader built before the game (by {@link StandinLoader#pluginKey}). */
    private final Map<String, Object> plugins;
    /** The hooks of each configuration as the loader prepared them (same keys as the plugins). */
    private final Map<String, List<PreparedHook>> prepared;
    private final Set<String> absentClasses = StandinLoader.absentClasses();
    private final Set<String> woven = new LinkedHashSet<>();
    private final UUID localId;

    private StandinGame(ClientData data, ManualClock manualClock, boolean frameClock, List<ModMetadata> mods,
                        Map<String, Object> plugins, Map<String, List<PreparedHook>> prepared) {
        this.plugins = plugins;
        this.prepared = prepared;
        this.data = data;
        this.manualClock = manualClock;
        this.frameClock = frameClock;
        this.mods = mods;
        this.localId = UUID.nameUUIDFromBytes(("OfflinePlayer:" + data.options.userName())
                .getBytes(StandardCharsets.UTF_8));
    }

    static StandinGame current() {
        return current;
    }

    /** The in-memory client: what the game's classes answer from and the control surface steers. */
    ClientData data() {
        return data;
    }

    /** Called by the loader inside the game class loader. */
    public static GameControl start(LaunchOptions options, List<ModMetadata> mods, Map<String, String> versions,
                                    Map<String, Object> plugins, Map<String, List<PreparedHook>> prepared)
            throws Exception {
        boolean frameClock = !options.manualClock() && Boolean.getBoolean(StandinLoader.FRAME_CLOCK);
        ManualClock manual = options.manualClock() || frameClock ? new ManualClock() : null;
        ClientData data = new ClientData(options, versions);
        // The platform under the mod's binding is the detached one, as on the real game: a part the binding
        // leaves unbound reads off here as it does there.
        StandinGame game = new StandinGame(data, manual, frameClock, mods, plugins, prepared);
        BenchPorts.install(new StandinBench(game));
        current = game;
        GameInternals.call(Minecraft.class, null, "start", new Class<?>[0]);
        game.boot();
        return game;
    }

    private void info(String message) {
        data.logLine(LOGGER, LogPort.Level.INFO, message, null);
    }

    private record Config(String name, ModMetadata mod, JsonObject json, IMixinConfigPlugin plugin) {}

    private void boot() throws Exception {
        List<String> loaded = new ArrayList<>();
        for (ModMetadata m : mods) {
            loaded.add(m.id() + " " + m.version());
        }
        info("Loading " + mods.size() + " mods: " + String.join(", ", loaded) + " (game " + data.options.gameVersion()
                + ", java " + data.options.javaVersion() + ")");
        List<Config> configs = new ArrayList<>();
        for (ModMetadata m : mods) {
            for (String name : m.mixinConfigs()) {
                JsonObject json = JsonParser.parseString(readFromJar(m.jar(), name)).getAsJsonObject();
                configs.add(new Config(name, m, json, (IMixinConfigPlugin) plugins.get(StandinLoader.pluginKey(m, name))));
            }
        }
        runEntrypoints("preLaunch", PreLaunchEntrypoint.class, e -> ((PreLaunchEntrypoint) e).onPreLaunch());
        for (Config c : configs) {
            weave(c);
        }
        info("Woven " + woven.size() + " hooks");
        // The game's window, created with the default hints.
        GameInternals.call(GLFW.class, null, "defaultWindowHints", new Class<?>[0]);
        info("Window created");
        runEntrypoints("client", ClientModInitializer.class, e -> ((ClientModInitializer) e).onInitializeClient());
        ClientLifecycleEvents.CLIENT_STARTED.invoker().onClientStarted(Minecraft.getInstance());
        setGameScreen(new TitleScreen());
    }

    /**
     * Weaves the hooks the loader prepared for this configuration: a refused one is dropped with a line,
     * a target the game lacks is skipped, and postApply is called for each target applied.
     */
    private void weave(Config c) {
        for (PreparedHook h : prepared.getOrDefault(StandinLoader.pluginKey(c.mod(), c.name()), List.of())) {
            if (h.refusal() != null) {
                info("Dropped hook " + h.className() + " of " + c.name() + ": " + h.refusal());
                continue;
            }
            List<String> taken = new ArrayList<>();
            for (String target : h.accepted()) {
                if (absentClasses.contains(target)) {
                    info("Hook " + h.className() + " of " + c.name() + ": target " + target + " was not found");
                    continue;
                }
                taken.add(target);
            }
            if (taken.isEmpty()) {
                continue;
            }
            woven.add(h.name());
            if (c.plugin() != null) {
                for (String target : taken) {
                    c.plugin().postApply(target, null, h.className(), null);
                }
            }
        }
    }

    /** Runs one kind of entry point through the interface the loader requires for it. */
    private void runEntrypoints(String kind, Class<?> required, Consumer<Object> run) throws Exception {
        ClassLoader loader = getClass().getClassLoader();
        for (ModMetadata m : mods) {
            for (String cls : m.entrypoints().getOrDefault(kind, List.of())) {
                info("Entry point " + kind + " of " + m.id() + ": " + cls);
                Object instance = Class.forName(cls, true, loader).getConstructor().newInstance();
                if (!required.isInstance(instance)) {
                    throw new IllegalStateException("the " + kind + " entry point " + cls + " of " + m.id()
                            + " does not implement " + required.getName());
                }
                run.accept(instance);
            }
        }
    }

    private static String readFromJar(Path jar, String name) throws IOException {
        try (ZipFile zip = new ZipFile(jar.toFile())) {
            ZipEntry e = zip.getEntry(name);
            if (e == null) {
                throw new IOException(jar.getFileName() + " has no " + name);
            }
            try (InputStream in = zip.getInputStream(e)) {
                return new String(in.readAllBytes(), StandardCharsets.UTF_8);
            }
        }
    }

    // --- the running client ---

    @Override
    public synchronized void tick(int ticks) {
        for (int i = 0; i < ticks; i++) {
            if (manualClock != null && !frameClock) {
                manualClock.advanceMillis(50);
            }
            ClientTickEvents.START_CLIENT_TICK.invoker().onStartTick(Minecraft.getInstance());
            if (data.levelLoaded) {
                data.levelTicks++;
            }
            ClientTickEvents.END_CLIENT_TICK.invoker().onEndTick(Minecraft.getInstance());
            frame();
        }
    }

    /** The game's frame-rate limit tracker as the limit hooks see it; made on the first frame that weaves them. */
    private WovenTargets.FrameLimit frameLimit;

    private void frame() {
        // The game's frame-rate limit: options.txt's maxFps (the game's default of 120 without one).
        int limit = (int) Math.max(1, Math.min(260, data.gameOptions.getOrDefault("maxFps", 120.0)));
        if (woven.contains("FramerateThrottleMixin")) {
            int configured = limit;
            if (frameLimit == null) {
                frameLimit = new WovenTargets.FrameLimit();
            }
            frameLimit.framerateLimit = configured;
            CallbackInfoReturnable<Integer> start = frameLimit.getFramerateLimitStart();
            if (start.isCancelled()) {
                limit = start.getReturnValue();
            } else {
                limit = Woven.injectReturn("FramerateThrottleMixin", "ostrel$getFramerateLimitReturn", configured)
                        .getReturnValue();
            }
        }
        setUpCamera();
        data.canvas.clear();
        StandinClient.extractHud();
        Screen gameScreen = Minecraft.getInstance().screen;
        if (gameScreen != null) {
            gameScreen.extractRenderState(GameInternals.construct(GuiGraphicsExtractor.class), (int) pointerX,
                    (int) pointerY, 0f);
        }
        if (woven.contains("CommandEncoderSubmitMixin")) {
            Woven.inject("CommandEncoderSubmitMixin", "ostrel$submitStart");
            Woven.inject("CommandEncoderSubmitMixin", "ostrel$submitReturn");
        }
        if (woven.contains("DebugScreenOverlayMixin")) {
            long frame = 1_000_000_000L / limit;
            Woven.inject("DebugScreenOverlayMixin", "ostrel$logFrameDuration", frame);
        }
        if (frameClock) {
            manualClock.advanceNanos(1_000_000_000L / limit);
        }
        long now = nanoTime();
        if (lastFrameNanos != 0) {
            PerfFrames.note(now - lastFrameNanos, 0, 0);
        }
        lastFrameNanos = now;
    }

    private long lastFrameNanos;

    /**
     * The frame's camera set-up, before anything is drawn: the main camera follows the local player in a
     * level, as the camera type places it (behind it, or in front of it looking back, in third person).
     */
    private static void setUpCamera() {
        Minecraft client = Minecraft.getInstance();
        if (client.level == null || client.player == null) {
            return;
        }
        net.minecraft.client.CameraType type = client.options.getCameraType();
        Object camera = GameInternals.call(net.minecraft.client.renderer.GameRenderer.class, client.gameRenderer,
                "ownCamera", new Class<?>[0]);
        GameInternals.call(net.minecraft.client.Camera.class, camera, "setup",
                new Class<?>[] {net.minecraft.world.entity.Entity.class, boolean.class, boolean.class}, client.player,
                type != net.minecraft.client.CameraType.FIRST_PERSON,
                type == net.minecraft.client.CameraType.THIRD_PERSON_FRONT);
    }

    /** The pointer's last position in GUI pixels (the stand-in's GUI scale is 1). */
    private double pointerX, pointerY;

    /** The game's screen set through the client: the screen hook first, then the old one goes and the new one opens. */
    synchronized void setGameScreen(Screen screen) {
        Screen s = screen;
        if (woven.contains("SetScreenMixin")) {
            s = (Screen) Woven.call("SetScreenMixin", "ostrel$setScreen", s);
        }
        Minecraft client = Minecraft.getInstance();
        Screen old = client.screen;
        client.screen = s;
        // The game holds the mouse in a world with no screen open, and lets it go for a screen.
        GameInternals.setField(net.minecraft.client.MouseHandler.class, client.mouseHandler, "mouseGrabbed",
                s == null && data.levelLoaded);
        if (old != null && old != s) {
            old.removed();
        }
        if (s != null && s != old) {
            GameInternals.call(Screen.class, s, "open", new Class<?>[] {int.class, int.class},
                    data.canvas.width(), data.canvas.height());
        }
    }

    /** Local chat lines and action-bar messages the mod added. */
    @Override
    public List<String> chatLines() {
        return List.copyOf(data.chatLines);
    }

    @Override
    public synchronized void splitGui() {
        Gui gui = Minecraft.getInstance().gui;
        if (gui.hud == null) {
            gui.hud = GameInternals.construct(Hud.class);
        }
    }

    /** The screen being shown, as the mod's port sees it. */
    public Optional<ScreenPort.GameScreen> currentScreen() {
        return Platform.get().screens().current();
    }

    // --- input on the screen shown, in GUI pixels ---

    private Screen gameScreen() {
        return Minecraft.getInstance().screen;
    }

    private static final int SHIFT = 1, CONTROL = 2;

    private static MouseButtonEvent button(double x, double y, boolean shift) {
        return new MouseButtonEvent(x, y, new MouseButtonInfo(0, shift ? SHIFT : 0));
    }

    @Override
    public synchronized void mouseDown(double x, double y) {
        pointerX = x;
        pointerY = y;
        Screen s = gameScreen();
        if (s != null) {
            s.mouseClicked(button(x, y, false), false);
        }
    }

    @Override
    public synchronized void mouseDrag(double x, double y, boolean shift) {
        double dx = x - pointerX, dy = y - pointerY;
        pointerX = x;
        pointerY = y;
        Screen s = gameScreen();
        if (s != null) {
            s.mouseDragged(button(x, y, shift), dx, dy);
        }
    }

    @Override
    public synchronized void mouseUp(double x, double y) {
        pointerX = x;
        pointerY = y;
        Screen s = gameScreen();
        if (s != null) {
            s.mouseReleased(button(x, y, false));
        }
    }

    @Override
    public synchronized void scroll(double x, double y, double notches) {
        Screen s = gameScreen();
        if (s != null) {
            s.mouseScrolled(x, y, 0, notches);
        }
    }

    @Override
    public synchronized void key(int key, boolean ctrl, boolean shift) {
        Screen s = gameScreen();
        if (s != null) {
            s.keyPressed(GameInternals.construct(KeyEvent.class, new Class<?>[] {int.class, int.class, int.class},
                    key, 0, (ctrl ? CONTROL : 0) | (shift ? SHIFT : 0)));
        }
    }

    @Override
    public synchronized void dropFiles(List<java.nio.file.Path> files) {
        Screen s = gameScreen();
        if (s != null) {
            s.onFilesDrop(List.copyOf(files));
        }
    }

    @Override
    public synchronized void type(char c) {
        Screen s = gameScreen();
        if (s != null) {
            s.charTyped(GameInternals.construct(CharacterEvent.class, new Class<?>[] {int.class}, (int) c));
        }
    }

    /** The game's monotonic time in nanoseconds. */
    long nanoTime() {
        return manualClock != null ? manualClock.nanoTime() : System.nanoTime();
    }

    /** The game's wall clock in milliseconds. */
    long epochMillis() {
        return manualClock != null ? manualClock.currentTimeMillis() : System.currentTimeMillis();
    }

    private volatile boolean stopRequested;

    /** The client was asked to stop; the tick loop ends at its next tick. */
    void requestStop() {
        stopRequested = true;
    }

    @Override
    public void advanceMillis(long millis) {
        if (manualClock != null) {
            manualClock.advanceMillis(millis);
        }
    }

    @Override
    public List<String> log() {
        return List.copyOf(data.log);
    }

    @Override
    public synchronized void openScreen(String kind) {
        if ("title".equals(kind)) {
            setGameScreen(new TitleScreen());
        } else if ("pause".equals(kind)) {
            setGameScreen(GameInternals.construct(PauseScreen.class, new Class<?>[0]));
        } else if ("options.video".equals(kind)) {
            // Over the screen shown, as the options screen's video settings button opens it.
            Minecraft mc = Minecraft.getInstance();
            setGameScreen(GameInternals.construct(VideoSettingsScreen.class,
                    new Class<?>[] {Screen.class, Minecraft.class, Options.class}, mc.screen, mc, mc.options));
        } else if ("packs".equals(kind)) {
            // Under the resource packs' title, as the options screen's resource-pack button opens it.
            Minecraft mc = Minecraft.getInstance();
            Screen back = mc.screen;
            setGameScreen(GameInternals.construct(PackSelectionScreen.class,
                    new Class<?>[] {PackRepository.class, Consumer.class, Path.class, Component.class},
                    mc.getResourcePackRepository(), (Consumer<PackRepository>) r -> mc.setScreen(back), null,
                    Component.translatable("resourcePack.title")));
        } else if (kind == null) {
            setGameScreen(null);
        } else {
            // The game opens only its own screens; the mod's open through the mod (its keys and buttons).
            info("No game screen of kind " + kind + " to open");
        }
    }

    @Override
    public String screen() {
        return currentScreen().map(ScreenPort.GameScreen::kind).orElse(null);
    }

    @Override
    public synchronized void joinWorld(String name) {
        if (woven.contains("WorldOpenFlowsMixin")) {
            Woven.inject("WorldOpenFlowsMixin", "ostrel$openWorld");
        }
        // The world load builds the loading screen's tracker with the game's close delay for a new world.
        long gameDelay = 500L;
        int closeDelay = (int) (woven.contains("LevelLoadTrackerMixin")
                ? (long) (Long) Woven.call("LevelLoadTrackerMixin", "ostrel$closeDelay", gameDelay) : gameDelay);
        info("Loading world " + name + " (loading screen closes after " + closeDelay + " ms)");
        saveWorld(name);
        data.levelLoaded = true;
        data.levelTicks = 0;
        data.singleplayer = true;
        GameInternals.setField(Minecraft.class, Minecraft.getInstance(), "singleplayerServer",
                GameInternals.construct(net.minecraft.client.server.IntegratedServer.class, new Class<?>[] {Path.class},
                        data.options.gameDir().resolve("saves").resolve(name)));
        StandinPlayers.join(Minecraft.getInstance(), GameInternals.construct(ClientLevel.class, new Class<?>[0]),
                connection(), localId, data.options.userName());
        ClientPlayConnectionEvents.JOIN.invoker().onPlayReady(connection(), new PacketSender() {}, Minecraft.getInstance());
        setGameScreen(null);
        currentWorld = name;
    }

    @Override
    public synchronized void addPlayer(UUID id, String name, double x, double y, double z, boolean listed) {
        if (currentWorld == null) {
            throw new IllegalStateException("no world is open");
        }
        StandinPlayers.add(Minecraft.getInstance(), id, name, x, y, z, 0, listed);
    }

    @Override
    public synchronized void listPlayer(UUID id, String name) {
        if (currentWorld == null) {
            throw new IllegalStateException("no world is open");
        }
        StandinPlayers.list(Minecraft.getInstance(), id, name);
    }

    private String currentWorld;
    private ClientPacketListener connection;

    /** The play connection of the world open now (the stand-in's worlds are local). */
    private ClientPacketListener connection() {
        if (connection == null) {
            connection = GameInternals.construct(ClientPacketListener.class, new Class<?>[0]);
        }
        return connection;
    }

    @Override
    public synchronized void leaveWorld() {
        if (currentWorld == null) {
            return;
        }
        saveWorld(currentWorld);
        data.levelLoaded = false;
        data.singleplayer = false;
        GameInternals.setField(Minecraft.class, Minecraft.getInstance(), "singleplayerServer", null);
        StandinPlayers.leave(Minecraft.getInstance(), connection());
        ClientPlayConnectionEvents.DISCONNECT.invoker().onPlayDisconnect(connection(), Minecraft.getInstance());
        currentWorld = null;
        setGameScreen(new TitleScreen());
    }

    /** Saves level and player data the way the game does: folders, then temporary files moved into place. */
    private void saveWorld(String name) {
        Path world = data.options.gameDir().resolve("saves").resolve(name);
        Path players = world.resolve("playerdata");
        try {
            createDirectories(world);
            createDirectories(players);
            Path levelTmp = Files.createTempFile(world, "level", ".dat");
            Files.writeString(levelTmp, "level " + name + " ticks " + data.levelTicks + "\n");
            Files.move(levelTmp, world.resolve("level.dat"), StandardCopyOption.REPLACE_EXISTING);
            Path playerTmp = Files.createTempFile(players, localId.toString() + "-", ".dat");
            Files.writeString(playerTmp, "player " + data.options.userName() + "\n");
            Files.move(playerTmp, players.resolve(localId + ".dat"), StandardCopyOption.REPLACE_EXISTING);
            info("Saved world " + name);
        } catch (IOException e) {
            data.logLine(LOGGER, LogPort.Level.ERROR, "Failed to save world " + name + ": " + e, null);
        }
    }

    private void createDirectories(Path dir) throws IOException {
        Files.createDirectories(dir);
    }

    @Override
    public double option(String key) {
        return data.gameOptions.getOrDefault(key, Double.NaN);
    }

    @Override
    public void setOption(String key, double value) {
        data.gameOptions.put(key, value);
    }

    @Override
    public synchronized void saveOptions() {
        if (woven.contains("OptionsSaveMixin")) {
            Woven.inject("OptionsSaveMixin", "ostrel$saveStart");
        }
        data.writeOptionsFile();
        if (woven.contains("OptionsSaveMixin")) {
            Woven.inject("OptionsSaveMixin", "ostrel$saveReturn");
        }
    }

    @Override
    public java.util.Map<String, String> textures() {
        java.util.Map<String, String> out = new java.util.TreeMap<>();
        data.textureSizes.forEach((id, size) -> out.put(id, size[0] + "x" + size[1]));
        return out;
    }

    @Override
    public List<String> guiFrame() {
        return List.copyOf(data.canvas.ops());
    }

    @Override
    public List<String> wovenHooks() {
        return List.copyOf(woven);
    }

    @Override
    public synchronized void reloadResources() {
        StandinClient.reload();
    }

    @Override
    public synchronized void chat(String text) {
        StandinClient.chatLine(Component.literal(text));
    }

    @Override
    public synchronized List<String> command(String line) {
        return StandinCommandLine.build().type(line);
    }

    @Override
    public synchronized List<String> suggest(String line) {
        return StandinCommandLine.build().suggest(line);
    }

    @Override
    public List<String> connections() {
        return List.copyOf(data.connections);
    }

    @Override
    public Path gameDir() {
        return data.options.gameDir();
    }

    @Override
    public boolean stopRequested() {
        return stopRequested;
    }

    @Override
    public synchronized Object callStatic(String className, String method) {
        try {
            return Class.forName(className, true, getClass().getClassLoader()).getMethod(method).invoke(null);
        } catch (ReflectiveOperationException e) {
            throw new IllegalArgumentException(className + "." + method + ": " + e, e);
        }
    }

    @Override
    public boolean canLoad(String className) {
        try {
            Class.forName(className, false, getClass().getClassLoader());
            return true;
        } catch (ClassNotFoundException | LinkageError e) {
            return false;
        }
    }

    @Override
    public synchronized void shutdown() {
        ClientLifecycleEvents.CLIENT_STOPPING.invoker().onClientStopping(Minecraft.getInstance());
    }
}
