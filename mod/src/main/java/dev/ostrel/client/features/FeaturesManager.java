package dev.ostrel.client.features;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.KeyBindings;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.function.Consumer;

/** The registry of modules, their key bindings and the per-tick driver. */
public final class FeaturesManager implements ModuleDirectory {
    public static final String KEY_CATEGORY = "brunde:brunde";
    public static final String HUD_LAYER = "brunde:hud";

    /** Modules that are on until the player turns them off. */
    public static final Set<String> DEFAULT_ON = Set.of("fps", "coords", "zoom", "keystrokes", "screenshots",
            "discord", "namebadge", "bossbar", "sidebar", "actionbar", "title", "presence");

    /** The key bindings: translation key and the game's name of the default key (empty: unbound). */
    public static final List<String[]> BINDINGS = List.of(
            new String[] {"key.ostrel.menu", "key.keyboard.right.shift"},
            new String[] {"key.ostrel.zoom", "key.keyboard.c"},
            new String[] {"key.ostrel.emotes", "key.keyboard.b"},
            new String[] {"key.ostrel.freecam", "key.keyboard.k"},
            new String[] {"key.ostrel.stopwatch", "key.keyboard.j"},
            new String[] {"key.ostrel.stopwatch.reset", ""},
            new String[] {"key.ostrel.inventorysort", "key.keyboard.r"});

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile FeaturesManager instance = new FeaturesManager();

    /** Where the menu and emote keys lead: the mod's screens, set by the start-up. */
    public interface ScreenKeys {
        void menuKey();

        void emoteKey();

        /** Each tick: whether the emote key is held. */
        void emoteKeyState(boolean down);
    }

    private static final ScreenKeys NO_SCREENS = new ScreenKeys() {
        @Override
        public void menuKey() {}

        @Override
        public void emoteKey() {}

        @Override
        public void emoteKeyState(boolean down) {}
    };

    /** A module with keys of its own: the manager hands it each press of them. */
    public interface KeyedModule {
        void keyPressed(String key);
    }

    private static volatile ScreenKeys screenKeys = NO_SCREENS;
    private static volatile Consumer<String> featureUse = name -> {};

    /** Where each use of a keyed feature is counted: the usage summary, set by the start-up. */
    public static void onFeatureUse(Consumer<String> listener) {
        featureUse = listener == null ? name -> {} : listener;
    }

    public static void useScreenKeys(ScreenKeys keys) {
        screenKeys = keys == null ? NO_SCREENS : keys;
    }

    private final Map<String, Module> modules = new LinkedHashMap<>();
    private final Map<String, KeyBindings.KeyHandle> keys = new LinkedHashMap<>();
    private List<HudModule> hudCache;
    private OstrelHud hud;
    private boolean zoomWasDown;

    public static FeaturesManager get() {
        return instance;
    }

    /** Loads features.json, registers the modules, key bindings, HUD layer and tick driver. */
    public static FeaturesManager init(GamePlatform platform, List<Module> catalogue) {
        FeaturesManager m = new FeaturesManager();
        FeaturesConfig config = FeaturesConfig.init(platform.loader().configDir(), m);
        for (Module module : catalogue) {
            m.register(module);
        }
        for (String[] b : BINDINGS) {
            Optional<String> key = Optional.empty();
            if (!b[1].isEmpty()) {
                if (platform.keys().knowsKey(b[1])) {
                    key = Optional.of(b[1]);
                } else {
                    LOG.warn("Ostrel: no key named {} on this drop \u2014 left unbound", b[1]);
                }
            }
            m.keys.put(b[0], platform.keys().register(KEY_CATEGORY, b[0], key));
        }
        OstrelHud hud = new OstrelHud(m::hudModules, platform.textures());
        m.hud = hud;
        platform.hud().addLast(HUD_LAYER, (canvas, partialTick) -> hud.renderLayer(canvas));
        platform.events().onEndTick(() -> m.tick(platform));
        platform.events().onClientStarted(() -> config.applyRelaxedChatDefaults(platform.options()));
        instance = m;
        LOG.info("Ostrel features initialized ({} modules)", m.modules.size());
        return m;
    }

    public void register(Module module) {
        modules.put(module.id(), module);
        hudCache = null;
    }

    public Optional<Module> byId(String id) {
        return Optional.ofNullable(modules.get(id));
    }

    public boolean defaultEnabled(Module module) {
        return DEFAULT_ON.contains(module.id());
    }

    public List<Module> all() {
        return Collections.unmodifiableList(new ArrayList<>(modules.values()));
    }

    public List<HudModule> hudModules() {
        List<HudModule> c = hudCache;
        if (c == null) {
            List<HudModule> list = new ArrayList<>();
            for (Module m : modules.values()) {
                if (m instanceof HudModule h) {
                    list.add(h);
                }
            }
            c = List.copyOf(list);
            hudCache = c;
        }
        return c;
    }

    public void setEnabled(Module module, boolean on) {
        FeaturesConfig.get().setEnabled(module.id(), on);
        module.onToggled(on);
    }

    public Optional<KeyBindings.KeyHandle> key(String translationKey) {
        return Optional.ofNullable(keys.get(translationKey));
    }

    @Override
    public boolean isModule(String id) {
        return modules.containsKey(id);
    }

    @Override
    public boolean defaultOn(String id) {
        return DEFAULT_ON.contains(id);
    }

    /** The HUD renderer (null before {@link #init}). */
    public OstrelHud hud() {
        return hud;
    }

    private int presses(String key) {
        KeyBindings.KeyHandle k = keys.get(key);
        int n = 0;
        while (k != null && k.consumeClick()) {
            n++;
        }
        return n;
    }

    private boolean down(String key) {
        KeyBindings.KeyHandle k = keys.get(key);
        return k != null && k.isDown();
    }

    /** The end-of-tick driver. */
    void tick(GamePlatform platform) {
        for (int i = presses("key.ostrel.menu"); i > 0; i--) {
            featureUse.accept("menu");
            screenKeys.menuKey();
        }
        boolean zoomDown = down("key.ostrel.zoom");
        if (zoomDown && !zoomWasDown && byId("zoom").map(Module::enabled).orElse(false)) {
            featureUse.accept("zoom");
        }
        zoomWasDown = zoomDown;
        for (int i = presses("key.ostrel.emotes"); i > 0; i--) {
            if (platform.state().hasPlayer()) {
                featureUse.accept("emote_wheel");
                screenKeys.emoteKey();
            }
        }
        screenKeys.emoteKeyState(down("key.ostrel.emotes"));
        ServerRules.tick();
        Module freecam = modules.get("freecam");
        for (int i = presses("key.ostrel.freecam"); i > 0; i--) {
            featureUse.accept("freecam");
            if (freecam instanceof KeyedModule k) {
                k.keyPressed("key.ostrel.freecam");
            }
        }
        Module sw = modules.get("stopwatch");
        for (int i = presses("key.ostrel.stopwatch"); i > 0; i--) {
            featureUse.accept("stopwatch");
            if (sw instanceof KeyedModule k) {
                k.keyPressed("key.ostrel.stopwatch");
            }
        }
        for (int i = presses("key.ostrel.stopwatch.reset"); i > 0; i--) {
            if (sw instanceof KeyedModule k) {
                k.keyPressed("key.ostrel.stopwatch.reset");
            }
        }
        presses("key.ostrel.inventorysort");
        if (platform.world().hasLevel() && platform.world().localPlayer().isPresent()) {
            for (Module m : modules.values()) {
                m.tick();
            }
        }
    }
}
