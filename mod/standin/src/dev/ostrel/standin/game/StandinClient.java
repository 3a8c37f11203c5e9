package dev.ostrel.standin.game;

import com.mojang.blaze3d.platform.NativeImage;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.RenderSubmission;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Function;
import net.fabricmc.fabric.api.client.networking.v1.ClientPlayNetworking;
import net.fabricmc.fabric.api.client.rendering.v1.hud.HudElement;
import net.fabricmc.fabric.api.networking.v1.PayloadTypeRegistry;
import net.minecraft.client.DeltaTracker;
import net.minecraft.client.KeyMapping;
import net.minecraft.client.gui.GuiGraphicsExtractor;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.gui.screens.TitleScreen;
import net.minecraft.client.gui.screens.multiplayer.JoinMultiplayerScreen;
import net.minecraft.client.multiplayer.ServerData;
import net.minecraft.client.multiplayer.resolver.ServerAddress;
import net.minecraft.client.renderer.texture.AbstractTexture;
import net.minecraft.client.renderer.texture.DynamicTexture;
import net.minecraft.network.RegistryFriendlyByteBuf;
import net.minecraft.network.chat.Component;
import net.minecraft.network.codec.StreamCodec;
import net.minecraft.network.protocol.common.custom.CustomPacketPayload;
import net.minecraft.resources.Identifier;
import net.minecraft.server.packs.PackType;
import net.minecraft.server.packs.resources.PreparableReloadListener;
import net.minecraft.server.packs.resources.ResourceManager;
import net.minecraft.server.packs.resources.ResourceManagerReloadListener;

/**
 * The running stand-in client that the stand-in's game and event-API classes answer from: its log,
 * window, clipboard, options, controls, chat, connection, payload channels and reload listeners.
 */
public final class StandinClient {
    private static final Map<Boolean, Map<Identifier, StreamCodec<?, ?>>> PAYLOADS = Map.of(
            true, new ConcurrentHashMap<>(), false, new ConcurrentHashMap<>());
    private static final Map<Identifier, ClientPlayNetworking.PlayPayloadHandler<?>> RECEIVERS =
            new ConcurrentHashMap<>();
    private static final Map<String, PreparableReloadListener> RELOADS = new LinkedHashMap<>();

    /** The HUD's elements by id, in the order the game draws them: its own, then the mods'. */
    private static final Map<Identifier, HudElement> HUD = new LinkedHashMap<>();
    private static final DeltaTracker FRAME = ignoreFrozenGame -> 0f;

    static {
        HUD.put(Identifier.parse("minecraft:crosshair"),
                (g, d) -> g.text(null, "+", g.guiWidth() / 2, g.guiHeight() / 2, 0xFFFFFFFF, false));
        HUD.put(Identifier.parse("minecraft:boss_bar"), (g, d) -> {
            if (data().bossBars > 0) {
                g.text(null, "boss bars " + data().bossBars, 0, 0, 0xFFFFFFFF, false);
            }
        });
        HUD.put(Identifier.parse("minecraft:scoreboard"), (g, d) -> {
            if (data().sidebarTitle != null) {
                g.text(null, data().sidebarTitle, 0, 0, 0xFFFFFFFF, false);
            }
        });
        HUD.put(Identifier.parse("minecraft:overlay_message"), (g, d) -> {});
        HUD.put(Identifier.parse("minecraft:title"), (g, d) -> {});
    }

    private StandinClient() {}

    private static ClientData data() {
        StandinGame game = StandinGame.current();
        if (game == null) {
            throw new IllegalStateException("the stand-in game is not running");
        }
        return game.data();
    }

    public static void log(String logger, LogPort.Level level, String message, Throwable error) {
        StandinGame game = StandinGame.current();
        if (game == null) {
            System.err.println("[" + level + "] (" + logger + ") " + message);
            return;
        }
        game.data().logLine(logger, level, message, error);
    }

    /** The game version the stand-in was started as ("26.1.2", "26.2"). */
    public static String gameVersion() {
        return data().options.gameVersion();
    }

    // --- time and the system ---

    /** The game's monotonic time: the running game's clock, or real time before a game runs. */
    public static long nanoTime() {
        StandinGame game = StandinGame.current();
        return game == null ? System.nanoTime() : game.nanoTime();
    }

    public static long epochMillis() {
        StandinGame game = StandinGame.current();
        return game == null ? System.currentTimeMillis() : game.epochMillis();
    }

    /** The system was asked to open an address (a folder as a file address); the stand-in notes it. */
    public static void openUri(String uri) {
        log("standin", LogPort.Level.INFO, "file manager asked to show " + uri, null);
    }

    /** The client was asked to stop. */
    public static void stop() {
        StandinGame game = StandinGame.current();
        if (game != null) {
            game.requestStop();
        }
    }

    // --- the HUD ---

    public static synchronized void addHudElement(Identifier id, HudElement element) {
        if (HUD.putIfAbsent(id, element) != null) {
            throw new IllegalArgumentException("HUD element " + id + " is registered already");
        }
    }

    public static synchronized void replaceHudElement(Identifier id, Function<HudElement, HudElement> replacer) {
        HudElement old = HUD.get(id);
        if (old == null) {
            throw new IllegalArgumentException("no HUD element " + id);
        }
        HUD.put(id, replacer.apply(old));
    }

    /** The frame's HUD: every element in order, on one frame's GUI graphics. */
    static synchronized void extractHud() {
        GuiGraphicsExtractor graphics = GameInternals.construct(GuiGraphicsExtractor.class);
        for (HudElement element : List.copyOf(HUD.values())) {
            element.extractRenderState(graphics, FRAME);
        }
    }

    /** What the frame's GUI graphics draw into: the frame the stand-in records. */
    public static RenderSubmission.Canvas guiRenderState() {
        return data().canvas;
    }

    // --- screens ---

    /** The client's screen set: the old one goes, the new one opens at the window's size. */
    public static void setScreen(Screen screen) {
        StandinGame.current().setGameScreen(screen);
    }

    // --- textures ---

    /** A texture the game's texture manager now holds: its pixels are what the GUI blits under that id. */
    public static void registerTexture(Identifier id, AbstractTexture texture) {
        int[] pixels = new int[0];
        if (texture instanceof DynamicTexture dynamic) {
            NativeImage image = (NativeImage) GameInternals.field(dynamic, "image");
            int width = (Integer) GameInternals.field(image, "width");
            int height = (Integer) GameInternals.field(image, "height");
            data().textureSizes.put(id.toString(), new int[] {width, height});
            pixels = ((int[]) GameInternals.field(image, "pixels")).clone();
        }
        data().textures.put(id.toString(), pixels);
    }

    public static void releaseTexture(Identifier id) {
        data().textures.remove(id.toString());
        data().textureSizes.remove(id.toString());
    }

    // --- window and input ---

    public static int windowWidth() {
        return data().canvas.width();
    }

    public static int windowHeight() {
        return data().canvas.height();
    }

    /**
     * The graphics device the game made at start, reporting that adapter and backend; a null name leaves
     * the game without a device (before its render system is up).
     */
    public static void makeDevice(String name, String type, String backendName) {
        data().device = name == null ? null : deviceOf(GameInternals.construct(com.mojang.blaze3d.systems.DeviceInfo.class,
                new Class<?>[] {String.class, com.mojang.blaze3d.systems.DeviceType.class, String.class}, name,
                com.mojang.blaze3d.systems.DeviceType.valueOf(type), backendName));
    }

    private static com.mojang.blaze3d.systems.GpuDevice deviceOf(com.mojang.blaze3d.systems.DeviceInfo info) {
        return () -> info;
    }

    public static com.mojang.blaze3d.systems.GpuDevice device() {
        return data().device;
    }

    /** Fullscreen as the player's toggle asks for it (the window's request), before the game's mode change runs. */
    public static void askFullscreen(boolean on) {
        GameInternals.setField(com.mojang.blaze3d.platform.Window.class,
                net.minecraft.client.Minecraft.getInstance().getWindow(), "fullscreen", on);
    }

    public static boolean windowFocused() {
        return true;
    }

    public static boolean windowMinimized() {
        return data().minimized;
    }

    /** The player minimises the window to the taskbar, or brings it back. */
    public static void minimize(boolean minimized) {
        data().minimized = minimized;
    }

    public static String clipboard() {
        return data().clipboardText;
    }

    public static void setClipboard(String text) {
        data().clipboardText = text;
    }

    public static void registerKey(KeyMapping mapping) {
        String name = (String) GameInternals.field(mapping, "name");
        ClientData p = data();
        if (p.keys.containsKey(name)) {
            throw new IllegalArgumentException("key mapping " + name + " is registered already");
        }
        p.keys.put(name, new ClientData.Key());
    }

    public static boolean consumeClick(String name) {
        ClientData.Key key = data().keys.get(name);
        return key != null && key.consumeClick();
    }

    public static boolean keyDown(String name) {
        ClientData.Key key = data().keys.get(name);
        return key != null && key.down;
    }

    // --- options ---

    public static double option(String key, double otherwise) {
        return data().gameOptions.getOrDefault(key, otherwise);
    }

    public static void setOption(String key, double value) {
        data().gameOptions.put(key, value);
    }

    /** The options file's selected resource packs as the game read them at start; null when it names none. */
    public static List<String> savedResourcePacks() {
        StandinGame game = StandinGame.current();
        return game == null ? null : game.data().resourcePacks;
    }

    /** Saves the options with the options' selected resource packs. */
    public static void saveOptions(List<String> resourcePacks) {
        data().resourcePacks = resourcePacks == null ? null : List.copyOf(resourcePacks);
        saveOptions();
    }

    public static void saveOptions() {
        StandinGame.current().saveOptions();
    }

    // --- chat ---

    /** A local chat line as the chat shows it. */
    public static void chatLine(Component message) {
        data().chatLines.add(StandinText.line(message));
    }

    public static void actionBar(Component message) {
        data().chatLines.add("[action bar] " + message.getString());
    }

    // --- the connection ---

    public static boolean singleplayer() {
        return data().singleplayer;
    }

    public static void levelClosed(String reason) {
        data().connections.add("leave: " + reason);
    }

    /** Back to the title screen once the level is closed. */
    public static void disconnect() {
        StandinGame.current().leaveWorld();
    }

    /** A connection started: the address as parsed, the server entry and the screens a failure goes back to. */
    public static void connect(Screen parent, ServerAddress address, ServerData data) {
        String type = String.valueOf(GameInternals.field(data, "type")).toLowerCase(Locale.ROOT);
        data().connections.add("connect: " + GameInternals.field(address, "text") + " as "
                + GameInternals.field(data, "name") + " (" + type + "), back to " + screens(parent));
    }

    private static String screens(Screen screen) {
        if (screen instanceof JoinMultiplayerScreen multiplayer) {
            return "multiplayer over " + screens((Screen) GameInternals.field(multiplayer, "lastScreen"));
        }
        if (screen instanceof TitleScreen) {
            return "title";
        }
        return screen == null ? "nothing" : screen.getClass().getSimpleName();
    }

    // --- payloads ---

    /** The payload types of one direction (serverbound or clientbound). */
    public static PayloadTypeRegistry<RegistryFriendlyByteBuf> payloadTypes(boolean serverbound) {
        Map<Identifier, StreamCodec<?, ?>> codecs = PAYLOADS.get(serverbound);
        return new PayloadTypeRegistry<>() {
            @Override
            public <T extends CustomPacketPayload> CustomPacketPayload.TypeAndCodec<? super RegistryFriendlyByteBuf, T>
                    register(CustomPacketPayload.Type<T> id, StreamCodec<? super RegistryFriendlyByteBuf, T> codec) {
                if (codecs.putIfAbsent(id.id(), codec) != null) {
                    throw new IllegalArgumentException("Packet type " + id.id() + " is already registered");
                }
                return new CustomPacketPayload.TypeAndCodec<>(id, codec);
            }
        };
    }

    public static boolean registerReceiver(CustomPacketPayload.Type<?> type,
                                           ClientPlayNetworking.PlayPayloadHandler<?> handler) {
        return RECEIVERS.putIfAbsent(type.id(), handler) == null;
    }

    /** Whether the server joined takes payloads of that type. */
    public static boolean canSend(CustomPacketPayload.Type<?> type) {
        ClientData p = data();
        return p.serverAddress != null && p.serverChannels.contains(type.id().toString());
    }

    /** Encodes the payload with its serverbound codec and notes its channel and size. */
    @SuppressWarnings("unchecked")
    public static void send(CustomPacketPayload payload) {
        Identifier id = payload.type().id();
        StreamCodec<?, ?> codec = PAYLOADS.get(true).get(id);
        if (codec == null) {
            throw new IllegalArgumentException("Payload type " + id + " is not registered for the server");
        }
        if (!canSend(payload.type())) {
            throw new IllegalStateException("the server does not take " + id);
        }
        RegistryFriendlyByteBuf buf = GameInternals.construct(RegistryFriendlyByteBuf.class);
        ((StandinCodec<RegistryFriendlyByteBuf, CustomPacketPayload>) codec).encode(buf, payload);
        data().sent.add(id + " " + buf.readableBytes());
    }

    // --- resource reloads ---

    /** Registers a listener under its id; as in the event API, an id registered twice is refused. */
    public static synchronized void addReloadListener(PackType type, Identifier id, PreparableReloadListener listener) {
        if (type == PackType.CLIENT_RESOURCES && RELOADS.putIfAbsent(id.toString(), listener) != null) {
            throw new IllegalStateException("reload listener " + id + " registered twice");
        }
    }

    /** The ids of the client's reload listeners, in the order they were registered. */
    public static synchronized List<String> reloadListeners() {
        return List.copyOf(RELOADS.keySet());
    }

    /** The client's reload: each listener that reloads with the resource manager, in order. */
    static synchronized void reload() {
        ResourceManager manager = new ResourceManager() {};
        for (PreparableReloadListener l : List.copyOf(RELOADS.values())) {
            if (l instanceof ResourceManagerReloadListener r) {
                r.onResourceManagerReload(manager);
            }
        }
    }
}
