package dev.ostrel.client.fabric;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.ScreenPort;
import java.lang.reflect.Field;
import java.lang.reflect.ParameterizedType;
import java.lang.reflect.Proxy;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.BiConsumer;
import net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientTickEvents;
import net.fabricmc.fabric.api.client.screen.v1.ScreenEvents;
import net.fabricmc.fabric.api.client.screen.v1.Screens;
import net.fabricmc.fabric.api.event.Event;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.Gui;
import net.minecraft.client.gui.components.AbstractWidget;
import net.minecraft.client.gui.components.Button;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.network.chat.Component;
import net.minecraft.network.chat.contents.TranslatableContents;

/**
 * The screen port on the game's own screens: a screen of the mod's is shown as a game screen
 * ({@link HostScreen}) through the client's {@code setScreen} (26.1), else its GUI's {@code setScreen} (26.2), else
 * the client's {@code setScreenAndShow}, and the screen shown is read off the client's {@code screen} field (26.1) or
 * its GUI's {@code screen()} (26.2)
 * ({@link ScreenAccess}). Those members are looked up when the port is bound, so a game without them
 * leaves the port off with one line. The after-init listeners hear
 * the event API's after-init screen event, with the screen's widgets as the event API hands them out
 * (a widget's message key read off its translatable text; an added button built by the game's button
 * builder); without that event they are left to the platform underneath. Of that event only the event
 * class and its field are linked by name: the listener's interface is read off the field's type and
 * answered by a proxy taking the client, the screen and its scaled size, so a game whose interface or
 * method is named otherwise still hears the listeners. Files dropped on the game window while a screen of the
 * mod's shows reach it through the host screen's {@code onFilesDrop}. The avatar previews still answer as the
 * platform underneath does.
 */
final class FabricScreens implements ScreenPort, PartlyBound {
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private final ScreenPort fallback;
    private final ScreenAccess access;
    private final List<BiConsumer<GameScreen, InitWidgets>> afterInit = new CopyOnWriteArrayList<>();
    /** Whether the event API's after-init screen event took the listener (false: left to the fallback). */
    private final boolean screenEvents;

    FabricScreens(ScreenPort fallback, LogPort log) {
        this.fallback = fallback;
        this.access = ScreenAccess.find(Minecraft.class, Gui.class);
        // The mod's screen ticks with the client (no 26.x source read shows the screen's own tick).
        ClientTickEvents.END_CLIENT_TICK.register(client -> {
            if (shownScreen() instanceof HostScreen host) {
                host.shown.tick();
            }
        });
        boolean[] registered = {false};
        PortBinding.register("the after-init screen event", () -> {
            registerAfterInit();
            registered[0] = true;
        }, log);
        this.screenEvents = registered[0];
    }

    /**
     * Registers on the event API's after-init event a listener of the event's own callback type, which it
     * reads off the field's type argument; the listener takes the screen and its scaled width from the
     * callback's four arguments (client, screen, scaled width, scaled height).
     */
    private void registerAfterInit() {
        Field field;
        Object found;
        try {
            field = ScreenEvents.class.getField("AFTER_INIT");
            found = field.get(null);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException("ScreenEvents has no readable AFTER_INIT: " + e, e);
        }
        if (!(field.getGenericType() instanceof ParameterizedType type) || type.getActualTypeArguments().length != 1
                || !(type.getActualTypeArguments()[0] instanceof Class<?> callback) || !callback.isInterface()) {
            throw new IllegalStateException("ScreenEvents.AFTER_INIT is not an event of a callback interface");
        }
        @SuppressWarnings("unchecked")
        Event<Object> event = (Event<Object>) found;
        event.register(Proxy.newProxyInstance(callback.getClassLoader(), new Class<?>[] {callback},
                (proxy, called, args) -> {
                    if (called.getDeclaringClass() == Object.class) {
                        return switch (called.getName()) {
                            case "equals" -> proxy == args[0];
                            case "hashCode" -> System.identityHashCode(proxy);
                            default -> "Ostrel after-init listener";
                        };
                    }
                    if (args != null && args.length == 4 && args[1] instanceof Screen initialised
                            && args[2] instanceof Integer scaledWidth) {
                        afterInit(initialised, scaledWidth);
                    }
                    return null;
                }));
    }

    @Override
    public List<String> leftToFallback() {
        return screenEvents ? List.of("avatar previews") : List.of("screen events", "avatar previews");
    }

    private Screen shownScreen() {
        Minecraft client = Minecraft.getInstance();
        return access.shown(client, client.gui);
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
        access.show(client, client.gui, s);
    }

    @Override
    public void onAfterInit(BiConsumer<GameScreen, InitWidgets> listener) {
        if (screenEvents) {
            afterInit.add(listener);
        } else {
            fallback.onAfterInit(listener);
        }
    }

    /**
     * A screen has built its widgets: each listener sees it (a screen of the mod's as itself) and its widgets.
     * A listener's own failure is logged once and leaves the screen as the game built it.
     */
    private void afterInit(Screen initialised, int scaledWidth) {
        if (afterInit.isEmpty()) {
            return;
        }
        GameScreen seen = initialised instanceof HostScreen host ? host.shown : new GameScreens.Wrapped(initialised);
        InitWidgets widgets = new ScreenWidgets(initialised, scaledWidth);
        for (BiConsumer<GameScreen, InitWidgets> listener : afterInit) {
            try {
                listener.accept(seen, widgets);
            } catch (LinkageError | RuntimeException e) {
                LOG.warnOnce("screens:afterInit", "Ostrel: a hook on the {} screen's widgets failed: {}",
                        seen.kind(), e.toString());
            }
        }
    }

    /** A screen's widgets as the event API lists them; what is added joins that list. */
    private record ScreenWidgets(Screen screen, int width) implements InitWidgets {
        @Override
        public List<GameWidget> widgets() {
            return Screens.getWidgets(screen).stream().map(GameWidget::new).toList();
        }

        @Override
        public void addButton(String messageKey, int x, int y, int width, int height, Runnable onPress) {
            Screens.getWidgets(screen).add(Button.builder(Component.translatable(messageKey), b -> onPress.run())
                    .bounds(x, y, width, height).build());
        }
    }

    /** A widget of the game's: the key of its translatable message (a plain message reads as its text). */
    private record GameWidget(AbstractWidget widget) implements Widget {
        @Override
        public String messageKey() {
            Component message = widget.getMessage();
            return message.getContents() instanceof TranslatableContents t ? t.getKey() : message.getString();
        }

        @Override
        public int y() {
            return widget.getY();
        }

        @Override
        public void setY(int y) {
            widget.setY(y);
        }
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
