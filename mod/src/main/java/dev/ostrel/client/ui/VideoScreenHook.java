package dev.ostrel.client.ui;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.ui.GameSubScreens;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.Collection;
import java.util.Optional;

/**
 * Replaces the game's video settings screen, and the renderer mod's own one unless another mod opened it
 * on that mod's page, with the mod's video screen, which goes back to where the replaced one would have.
 */
public final class VideoScreenHook {
    private VideoScreenHook() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final String GAME_VIDEO = "options.video";
    public static final String SODIUM_SCREEN = "net.caffeinemc.mods.sodium.client.gui.VideoSettingsScreen";
    static final String SODIUM_CONFIG = "net.caffeinemc.mods.sodium.client.config.ConfigManager";

    public static Optional<ScreenPort.GameScreen> filter(Optional<ScreenPort.GameScreen> screen) {
        if (screen.isEmpty()) {
            return screen;
        }
        ScreenPort.GameScreen s = screen.get();
        if (GAME_VIDEO.equals(s.kind())) {
            return Optional.of(ours(s.parent()));
        }
        if (SODIUM_SCREEN.equals(s.className())) {
            Optional<String> foreign = foreignPage(s);
            if (foreign.isPresent()) {
                LOG.info("Ostrel video: leaving Sodium's screen to {} (opened on its page)", foreign.get());
                return screen;
            }
            return Optional.of(ours(sodiumReturn(s)));
        }
        return screen;
    }

    private static ScreenPort.GameScreen ours(Optional<ScreenPort.GameScreen> back) {
        return GameSubScreens.videoScreen(() -> Platform.get().screens().set(back));
    }

    /**
     * The config id of the mod whose page the renderer's screen was opened on, when that is not the renderer
     * itself; empty for no page, its own page, or any failure while looking.
     */
    static Optional<String> foreignPage(ScreenPort.GameScreen screen) {
        try {
            Object page = field(screen, "initiallyFocusedPage");
            if (page == null) {
                return Optional.empty();
            }
            Class<?> manager = Class.forName(SODIUM_CONFIG, false, screen.getClass().getClassLoader());
            Object config = manager.getField("CONFIG").get(null);
            Object entries = config.getClass().getMethod("getModOptions").invoke(config);
            if (!(entries instanceof Collection<?> list)) {
                return Optional.empty();
            }
            for (Object entry : list) {
                if (entry != null && member(entry, "pages") instanceof Collection<?> pages && pages.contains(page)) {
                    String id = String.valueOf(member(entry, "configId"));
                    return id.equals("sodium") ? Optional.empty() : Optional.of(id);
                }
            }
            return Optional.empty();
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            return Optional.empty();
        }
    }

    /** The renderer's "prevScreen", else its first field that holds a screen; none goes back to the game. */
    static Optional<ScreenPort.GameScreen> sodiumReturn(ScreenPort.GameScreen screen) {
        try {
            Object prev = field(screen, "prevScreen");
            return Optional.ofNullable(prev instanceof ScreenPort.GameScreen g ? g : null);
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            // no readable "prevScreen": the first screen-typed field below
        }
        for (Field f : screen.getClass().getDeclaredFields()) {
            if (Modifier.isStatic(f.getModifiers()) || !ScreenPort.GameScreen.class.isAssignableFrom(f.getType())) {
                continue;
            }
            try {
                f.setAccessible(true);
                return Optional.ofNullable((ScreenPort.GameScreen) f.get(screen));
            } catch (ReflectiveOperationException | RuntimeException e) {
                break;
            }
        }
        LOG.warn("Ostrel video: no return target on {} \u2014 closing to game", screen.className());
        return Optional.empty();
    }

    /** An instance field of the object's class or its superclasses. */
    private static Object field(Object o, String name) throws ReflectiveOperationException {
        for (Class<?> c = o.getClass(); c != null; c = c.getSuperclass()) {
            try {
                Field f = c.getDeclaredField(name);
                f.setAccessible(true);
                return f.get(o);
            } catch (NoSuchFieldException e) {
                // look further up
            }
        }
        throw new NoSuchFieldException(name);
    }

    /** A record component or no-argument method of that name, else a field of that name. */
    private static Object member(Object o, String name) throws ReflectiveOperationException {
        try {
            Method m = o.getClass().getMethod(name);
            m.setAccessible(true);
            return m.invoke(o);
        } catch (NoSuchMethodException e) {
            return field(o, name);
        }
    }
}
