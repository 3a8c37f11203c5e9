package dev.ostrel.testing;

import dev.ostrel.client.platform.ClientEvents;
import dev.ostrel.client.platform.HudLayers;
import dev.ostrel.client.platform.KeyBindings;
import dev.ostrel.client.platform.LoaderPort;
import dev.ostrel.client.platform.MonotonicClock;
import dev.ostrel.client.platform.Networking;
import dev.ostrel.client.platform.OptionStore;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.TextureRegistry;
import dev.ostrel.client.platform.VideoPort;
import dev.ostrel.client.platform.WindowPort;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.function.Consumer;

/**
 * A test's game: a client state double, a manual clock, a game folder, options, keys,
 * textures, events and a window, installed as the platform's ports.
 */
public final class GameFixture implements AutoCloseable {
    public final TestPlatform platform;
    public final FakeClientState state = new FakeClientState();
    public final Path gameDir;
    public long nanos = 1_000_000_000L;
    public long millis = 1_700_000_000_000L;
    public final Map<String, Double> numbers = new HashMap<>();
    public final Map<String, String> choices = new HashMap<>();
    public int optionSaves;
    public final Map<String, Key> keys = new LinkedHashMap<>();
    public final Map<String, Integer> uploads = new HashMap<>();
    public final List<Runnable> joins = new ArrayList<>();
    public final List<Runnable> disconnects = new ArrayList<>();
    public final List<Runnable> endTicks = new ArrayList<>();
    public final List<Runnable> stopping = new ArrayList<>();
    public final List<Runnable> started = new ArrayList<>();
    public final Map<String, Networking.PayloadListener> receivers = new HashMap<>();
    public final Map<String, HudLayers.HudLayer> hudLayers = new LinkedHashMap<>();
    /** The game's own HUD elements that a mod may replace; the crosshair counts its draws. */
    public final Map<String, HudLayers.HudLayer> gameElements = new LinkedHashMap<>();
    public int gameCrosshairDraws;
    public final Map<String, Integer> elementDraws = new HashMap<>();
    public int fbW = 1920;
    public int fbH = 1080;
    public boolean focused = true;
    public boolean iconified;
    public boolean fullscreen;
    public int refresh = 60;
    public VideoPort video = VideoPort.NONE;
    /** Other mods the loader reports as loaded: id to version. */
    public final Map<String, String> mods = new HashMap<>();
    public boolean levelLoaded = true;

    /** A key binding whose presses the test queues. */
    public static final class Key implements KeyBindings.KeyHandle {
        public int pending;
        public boolean down;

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

    public GameFixture(Path gameDir) {
        this.gameDir = gameDir;
        platform = TestPlatform.install();
        state.player = true;
        numbers.put(OptionStore.GAMMA, 0.5);
        platform.with("state", state);
        platform.with("clock", new MonotonicClock() {
            @Override
            public long nanoTime() {
                return nanos;
            }

            @Override
            public long currentTimeMillis() {
                return millis;
            }
        });
        platform.with("loader", new LoaderPort() {
            @Override
            public Optional<String> modVersion(String modId) {
                return Optional.ofNullable(mods.get(modId));
            }

            @Override
            public Path gameDir() {
                return gameDir;
            }

            @Override
            public Path configDir() {
                return gameDir.resolve("config");
            }

            @Override
            public boolean isDevelopment() {
                return false;
            }
        });
        platform.with("options", new OptionStore() {
            @Override
            public double number(String key, double fallback) {
                return numbers.getOrDefault(key, fallback);
            }

            @Override
            public void setNumber(String key, double value) {
                numbers.put(key, value);
            }

            @Override
            public String choice(String key, String fallback) {
                return choices.getOrDefault(key, fallback);
            }

            @Override
            public void setChoice(String key, String value) {
                choices.put(key, value);
            }

            @Override
            public void save() {
                optionSaves++;
            }
        });
        platform.with("keys", new KeyBindings() {
            @Override
            public boolean knowsKey(String keyName) {
                return true;
            }

            @Override
            public KeyHandle register(String category, String translationKey, Optional<String> defaultKey) {
                return keys.computeIfAbsent(translationKey, k -> new Key());
            }
        });
        platform.with("textures", new TextureRegistry() {
            @Override
            public void register(String id, int width, int height, int[] argb) {
                uploads.merge(id, 1, Integer::sum);
            }

            @Override
            public void release(String id) {}

            @Override
            public boolean has(String id) {
                return uploads.containsKey(id);
            }
        });
        platform.with("events", new ClientEvents() {
            @Override
            public void onStartTick(Runnable callback) {}

            @Override
            public void onEndTick(Runnable callback) {
                endTicks.add(callback);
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
            public void onChatMessage(Consumer<String> callback) {}

            @Override
            public void onGameMessage(GameMessageListener callback) {}

            @Override
            public void onJoin(Runnable callback) {
                joins.add(callback);
            }

            @Override
            public void onDisconnect(Runnable callback) {
                disconnects.add(callback);
            }
        });
        platform.with("networking", new Networking() {
            @Override
            public void registerChannel(String channel) {}

            @Override
            public void onReceive(String channel, PayloadListener listener) {
                receivers.put(channel, listener);
            }

            @Override
            public boolean send(String channel, byte[] payload) {
                return false;
            }
        });
        platform.with("hud", new HudLayers() {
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
        });
        gameElements.put("minecraft:crosshair", (c, pt) -> gameCrosshairDraws++);
        for (String e : List.of("minecraft:boss_bar", "minecraft:scoreboard", "minecraft:overlay_message",
                "minecraft:title")) {
            gameElements.put(e, (c, pt) -> elementDraws.merge(e, 1, Integer::sum));
        }
        platform.with("window", new WindowPort() {
            @Override
            public int framebufferWidth() {
                return fbW;
            }

            @Override
            public int framebufferHeight() {
                return fbH;
            }

            @Override
            public boolean fullscreen() {
                return fullscreen;
            }

            @Override
            public boolean focused() {
                return focused;
            }

            @Override
            public boolean iconified() {
                return iconified;
            }

            @Override
            public int refreshRate() {
                return refresh;
            }
        });
        platform.with("world", new dev.ostrel.client.platform.LevelView() {
            @Override
            public boolean hasLevel() {
                return levelLoaded;
            }

            @Override
            public Optional<PlayerView> localPlayer() {
                return Optional.empty();
            }

            @Override
            public List<PlayerView> players() {
                return List.of();
            }

            @Override
            public Optional<String> serverAddress() {
                return Optional.empty();
            }

            @Override
            public long levelTicks() {
                return 0;
            }
        });
        platform.with("video", new VideoPort() {
            @Override
            public Device device() {
                return video.device();
            }

            @Override
            public long totalMemoryBytes() {
                return video.totalMemoryBytes();
            }

            @Override
            public int cores() {
                return video.cores();
            }

            @Override
            public boolean setSoundGain(float gain) {
                return video.setSoundGain(gain);
            }

            @Override
            public dev.ostrel.client.platform.GameWindow gameWindow() {
                return video.gameWindow();
            }

            @Override
            public boolean hasExtension(String name) {
                return video.hasExtension(name);
            }

            @Override
            public long maxShaderStorageBlockSize() {
                return video.maxShaderStorageBlockSize();
            }

            @Override
            public long freeVboMemoryKib() {
                return video.freeVboMemoryKib();
            }

            @Override
            public boolean updateMaxMipLevel(int level) {
                return video.updateMaxMipLevel(level);
            }
        });
    }

    /** A canvas of the window's size that counts blits. */
    public final class Canvas implements RenderSubmission.Canvas {
        public final List<String> blits = new ArrayList<>();
        public final List<float[]> transforms = new ArrayList<>();

        @Override
        public void pushTransform(float tx, float ty, float scale) {
            transforms.add(new float[] {tx, ty, scale});
        }

        @Override
        public int width() {
            return fbW;
        }

        @Override
        public int height() {
            return fbH;
        }

        @Override
        public void blit(String textureId, int x, int y, int width, int height) {
            blits.add(textureId);
        }

        @Override
        public void fill(int x, int y, int width, int height, int argb) {}

        @Override
        public void text(String text, int x, int y, int argb) {}
    }

    public Canvas canvas() {
        return new Canvas();
    }

    public void join() {
        joins.forEach(Runnable::run);
    }

    public void disconnect() {
        disconnects.forEach(Runnable::run);
    }

    public void endTick() {
        endTicks.forEach(Runnable::run);
    }

    public void advanceMillis(long ms) {
        millis += ms;
        nanos += ms * 1_000_000L;
    }

    public List<String> log() {
        return platform.log;
    }

    public long count(String fragment) {
        return platform.count(fragment);
    }

    @Override
    public void close() {
        platform.close();
    }
}
