package dev.ostrel.client.ui;

import dev.ostrel.client.analytics.SessionSummary;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.WorldLocks;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.share.ProfileShare;
import java.util.List;
import java.util.Optional;

/** The main screen in the running game: its host over the game's modules, outfits and emotes. */
public final class GameMainScreen {
    private GameMainScreen() {}

    public static final String KIND = "ostrel.main";

    /** Opens a fresh main screen on the Mods section. */
    public static void open() {
        show(OstrelScreen.mods(host()));
    }

    /** The keys the features manager hands to the screens. */
    public static final FeaturesManager.ScreenKeys KEYS = new FeaturesManager.ScreenKeys() {
        @Override
        public void menuKey() {
            GameMainScreen.menuKey();
        }

        @Override
        public void emoteKey() {
            GameMainScreen.emoteKey();
        }

        @Override
        public void emoteKeyState(boolean down) {
            GameMainScreen.emoteKeyState(down);
        }
    };

    /** The menu key: closes the main screen when it shows, else opens a fresh one. */
    public static void menuKey() {
        var screens = Platform.get().screens();
        if (screens.current().map(s -> KIND.equals(s.kind())).orElse(false)) {
            screens.set(Optional.empty());
        } else {
            open();
        }
    }

    /** The emote key: opens the wheel (with a player and unless a tap just closed it), or passes it on. */
    public static void emoteKey() {
        var screens = Platform.get().screens();
        Optional<ScreenPort.GameScreen> now = screens.current();
        if (now.isPresent() && now.get() instanceof SlateHost h && h.screen() instanceof EmoteWheelScreen w) {
            w.keyAgain();
            if (w.closed()) {
                screens.set(Optional.empty());
            }
            return;
        }
        if (now.isEmpty() && !EmoteWheelModel.reopenSuppressed()
                && !GameScreens.wheel().wheel().isEmpty()) {
            screens.set(Optional.of(new SlateHost(EmoteWheelScreen.KIND, "Emotes",
                    new EmoteWheelScreen(GameScreens.wheel()))));
        }
        EmoteWheelModel.clearReopenSuppression();
    }

    /** Each tick while the wheel shows: a released emote key plays the aimed emote. */
    public static void emoteKeyState(boolean down) {
        var screens = Platform.get().screens();
        Optional<ScreenPort.GameScreen> now = screens.current();
        if (!down && now.isPresent() && now.get() instanceof SlateHost h && h.screen() instanceof EmoteWheelScreen w) {
            w.keyReleased();
            if (w.closed()) {
                screens.set(Optional.empty());
            }
        }
    }

    public static void show(OstrelScreen s) {
        Platform.get().screens().set(Optional.of(new SlateHost(KIND, "Ostrel", s)));
    }

    public static OstrelScreen.Host host() {
        FeaturesManager fm = FeaturesManager.get();
        ProfileShare profile = new ProfileShare(FeaturesConfig::get, fm::all, GameScreens.videoPresets(),
                GameScreens.outfit());
        var clip = Platform.get().clipboard();
        ModuleListModel modules = new ModuleListModel(FeaturesConfig::get, fm::all, fm::setEnabled,
                id -> Module.serverLocked(id) || WorldLocks.blocked(id), WorldLocks::blocked, profile, clip::setText,
                clip::text);
        WardrobeModel.Wardrobe pieces = GameScreens.wardrobe();
        WardrobeModel.EmoteList emotes = GameScreens.emoteList();
        WardrobeModel wardrobe = new WardrobeModel(pieces, emotes, clip::setText, clip::text);
        return new OstrelScreen.Host() {
            @Override
            public ModuleListModel modules() {
                return modules;
            }

            @Override
            public List<Module> allModules() {
                return fm.all();
            }

            @Override
            public WardrobeModel wardrobe() {
                return wardrobe;
            }

            @Override
            public WardrobeModel.Wardrobe pieces() {
                return pieces;
            }

            @Override
            public WardrobeModel.EmoteList emotes() {
                return emotes;
            }

            @Override
            public Optional<String> playerName() {
                return Platform.get().world().localPlayer().map(LevelView.PlayerView::name);
            }

            @Override
            public long nowMs() {
                return Platform.get().clock().currentTimeMillis();
            }

            @Override
            public void openHudEditor(OstrelScreen parent) {
                GameSubScreens.hudEditor(parent.spot());
            }

            @Override
            public void openPacks(OstrelScreen.Spot back) {
                GameSubScreens.packs(back);
            }

            @Override
            public void openVideo(OstrelScreen.Spot back) {
                GameSubScreens.video(back);
            }

            @Override
            public void backToEditor(Object editorSpot) {
                GameSubScreens.hudEditor((OstrelScreen.Spot) editorSpot);
            }

            @Override
            public void close() {
                Platform.get().screens().set(Optional.empty());
            }
        };
    }
}
