package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.ScreenPort;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.List;
import java.util.Optional;
import java.util.function.BiConsumer;
import net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientTickEvents;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.Gui;
import net.minecraft.client.gui.screens.Screen;

/**
 * The screen port on the game's own screens: a screen of the mod's is shown as a game screen
 * ({@link HostScreen}) through the client's {@code setScreen} (on the client itself, or on its GUI where the
 * game moved it there), and the screen shown is read off the client. Both members are looked up when the
 * port is bound, so a game without them leaves the port off with one line. The after-init event and the
 * avatar previews still answer as the platform underneath does.
 */
final class FabricScreens implements ScreenPort, PartlyBound {
    private final ScreenPort fallback;
    private final Method setScreen;
    private final boolean onGui;
    private final Field screen;

    FabricScreens(ScreenPort fallback) {
        this.fallback = fallback;
        Method onClient = method(Minecraft.class);
        Method onItsGui = onClient == null ? method(Gui.class) : null;
        if (onClient == null && onItsGui == null) {
            throw new IllegalStateException("neither Minecraft nor Gui has setScreen(Screen)");
        }
        this.setScreen = onClient != null ? onClient : onItsGui;
        this.onGui = onClient == null;
        try {
            this.screen = Minecraft.class.getField("screen");
        } catch (NoSuchFieldException e) {
            throw new IllegalStateException("Minecraft has no field screen", e);
        }
        // The mod's screen ticks with the client (no 26.x source read shows the screen's own tick).
        ClientTickEvents.END_CLIENT_TICK.register(client -> {
            if (shownScreen() instanceof HostScreen host) {
                host.shown.tick();
            }
        });
    }

    private static Method method(Class<?> owner) {
        try {
            return owner.getMethod("setScreen", Screen.class);
        } catch (NoSuchMethodException e) {
            return null;
        }
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("screen events", "avatar previews");
    }

    private Screen shownScreen() {
        try {
            return (Screen) screen.get(Minecraft.getInstance());
        } catch (IllegalAccessException e) {
            throw new IllegalStateException(e);
        }
    }

    @Override
    public Optional<GameScreen> current() {
        Screen s = shownScreen();
        if (s instanceof HostScreen host) {
            return Optional.of(host.shown);
        }
        if (s != null) {
            return Optional.of(new GameScreens.Wrapped(s));
        }
        return fallback.current();
    }

    @Override
    public void set(Optional<GameScreen> s) {
        if (s.isEmpty()) {
            show(null);
            fallback.set(Optional.empty());
        } else if (s.get() instanceof ModScreen mod) {
            Screen shown = shownScreen();
            show(shown instanceof HostScreen host && host.shown == mod ? shown : new HostScreen(mod, this));
        } else if (s.get() instanceof GameScreens.Wrapped game) {
            show(game.screen());
        } else {
            // Not one of the game's screens: only the platform underneath knows what it is.
            show(null);
            fallback.set(s);
        }
    }

    /** Sets the game's screen; what the game's call throws reaches the caller as it would from the game. */
    private void show(Screen s) {
        Minecraft client = Minecraft.getInstance();
        Reflected.call(setScreen, onGui ? client.gui : client, s);
    }

    @Override
    public void onAfterInit(BiConsumer<GameScreen, InitWidgets> listener) {
        fallback.onAfterInit(listener);
    }

    @Override
    public boolean drawAvatar(RenderSubmission.Canvas canvas, AvatarView view) {
        return fallback.drawAvatar(canvas, view);
    }

    @Override
    public boolean drawFace(RenderSubmission.Canvas canvas, int x, int y, int size) {
        return fallback.drawFace(canvas, x, y, size);
    }
}
