package dev.ostrel.client.platform;

import java.nio.file.Path;
import java.util.List;
import java.util.Optional;
import java.util.function.Consumer;

/** The platform answering while no game is attached: nothing loaded, nothing drawn. */
final class DetachedPlatform implements GamePlatform {
    static final DetachedPlatform INSTANCE = new DetachedPlatform();

    private final Path gameDir = Path.of("").toAbsolutePath();

    private final LoaderPort loader = new LoaderPort() {
        @Override
        public Optional<String> modVersion(String modId) {
            return Optional.empty();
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
    };

    private final ClientEvents events = new ClientEvents() {
        @Override
        public void onStartTick(Runnable callback) {}

        @Override
        public void onEndTick(Runnable callback) {}

        @Override
        public void onClientStarted(Runnable callback) {}

        @Override
        public void onClientStopping(Runnable callback) {}

        @Override
        public void onChatMessage(Consumer<String> callback) {}

        @Override
        public void onGameMessage(GameMessageListener callback) {}

        @Override
        public void onJoin(Runnable callback) {}

        @Override
        public void onDisconnect(Runnable callback) {}
    };

    private final Networking networking = new Networking() {
        @Override
        public void registerChannel(String channel) {}

        @Override
        public void onReceive(String channel, PayloadListener listener) {}

        @Override
        public boolean send(String channel, byte[] payload) {
            return false;
        }
    };

    private final KeyBindings keys = new KeyBindings() {
        @Override
        public boolean knowsKey(String keyName) {
            return false;
        }

        @Override
        public KeyHandle register(String category, String translationKey, Optional<String> defaultKey) {
            return new KeyHandle() {
                @Override
                public boolean consumeClick() {
                    return false;
                }

                @Override
                public boolean isDown() {
                    return false;
                }
            };
        }
    };

    private final OptionStore options = new OptionStore() {
        @Override
        public double number(String key, double fallback) {
            return fallback;
        }

        @Override
        public void setNumber(String key, double value) {}

        @Override
        public void save() {}
    };

    private final TextureRegistry textures = new TextureRegistry() {
        @Override
        public void register(String id, int width, int height, int[] argb) {}

        @Override
        public void release(String id) {}

        @Override
        public boolean has(String id) {
            return false;
        }
    };

    private final RenderSubmission.Canvas canvas = new RenderSubmission.Canvas() {
        @Override
        public int width() {
            return 0;
        }

        @Override
        public int height() {
            return 0;
        }

        @Override
        public void blit(String textureId, int x, int y, int width, int height) {}

        @Override
        public void fill(int x, int y, int width, int height, int argb) {}

        @Override
        public void text(String text, int x, int y, int argb) {}
    };

    private final ScreenPort screens = new ScreenPort() {
        @Override
        public Optional<GameScreen> current() {
            return Optional.empty();
        }

        @Override
        public void set(Optional<GameScreen> screen) {}
    };

    private final ClipboardPort clipboard = new ClipboardPort() {
        @Override
        public Optional<String> text() {
            return Optional.empty();
        }

        @Override
        public void setText(String text) {}

        @Override
        public boolean setImage(int width, int height, int[] argb) {
            return false;
        }
    };

    private final WindowPort window = new WindowPort() {
        @Override
        public int framebufferWidth() {
            return 0;
        }

        @Override
        public int framebufferHeight() {
            return 0;
        }

        @Override
        public boolean fullscreen() {
            return false;
        }

        @Override
        public boolean focused() {
            return false;
        }

        @Override
        public boolean iconified() {
            return false;
        }

        @Override
        public int refreshRate() {
            return -1;
        }
    };

    private final LogPort logs = (logger, level, message, error) -> {
        if (level == LogPort.Level.DEBUG) {
            return;
        }
        System.err.println("[" + level + "] (" + logger + ") " + message);
        if (error != null) {
            error.printStackTrace(System.err);
        }
    };

    private final LevelView world = new LevelView() {
        @Override
        public boolean hasLevel() {
            return false;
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
    };

    private final HostSystem host = new HostSystem() {
        @Override
        public String osName() {
            return System.getProperty("os.name", "");
        }

        @Override
        public boolean raiseTimerResolution() {
            return false;
        }

        @Override
        public void requestStop() {}
    };

    private DetachedPlatform() {}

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
        return keys;
    }

    @Override
    public HudLayers hud() {
        return (id, layer) -> {};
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
        return logs;
    }

    @Override
    public MonotonicClock clock() {
        return MonotonicClock.SYSTEM;
    }

    @Override
    public ResourceReloads reloads() {
        return (id, prepare, apply) -> {};
    }

    @Override
    public ParticleRegistry particles() {
        return id -> false;
    }

    @Override
    public LevelView world() {
        return world;
    }

    @Override
    public HostSystem host() {
        return host;
    }
}
