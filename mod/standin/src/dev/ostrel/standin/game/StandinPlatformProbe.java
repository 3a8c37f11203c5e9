package dev.ostrel.standin.game;

import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/** Test probes for the platform the mod runs on in the loaded game: what it is, and its clock and host. */
public final class StandinPlatformProbe {
    private StandinPlatformProbe() {}

    public static String platformClass() {
        return Platform.get().getClass().getName();
    }

    /**
     * What the mod's loader port reads of the game's command line: the access token's value ("" without one),
     * then the sanitised command line as the loader gives it for logs.
     */
    public static List<String> accessTokenAndSanitisedLine() {
        List<String> out = new ArrayList<>();
        out.add(Platform.get().loader().launchArgument("accessToken").orElse(""));
        out.add(String.join(" ", net.fabricmc.loader.api.FabricLoader.getInstance().getLaunchArguments(true)));
        return out;
    }

    /** The class of the platform the binding was built over (its fallback), and of each port that one answers. */
    public static List<String> underneath() throws ReflectiveOperationException {
        Object platform = Platform.get();
        Field f = platform.getClass().getDeclaredField("fallback");
        f.setAccessible(true);
        Object under = f.get(platform);
        List<String> classes = new ArrayList<>(List.of(under.getClass().getName()));
        for (Method m : GamePlatform.class.getMethods()) {
            if (m.getParameterCount() == 0 && m.getReturnType().getPackage() == GamePlatform.class.getPackage()) {
                classes.add(m.invoke(under).getClass().getName());
            }
        }
        return classes;
    }

    /** The class of each port the mod's platform answers, as "port=class". */
    public static List<String> ports() throws ReflectiveOperationException {
        List<String> classes = new ArrayList<>();
        for (Method m : GamePlatform.class.getMethods()) {
            if (m.getParameterCount() == 0 && m.getReturnType().getPackage() == GamePlatform.class.getPackage()) {
                classes.add(m.getName() + "=" + m.invoke(Platform.get()).getClass().getName());
            }
        }
        return classes;
    }

    /**
     * What the binding leaves to the platform underneath, read through the mod's ports with a player in the
     * world: the client state's effects, blocking hand, ping, boss bars, session profile, the aimed block's
     * outline and mouse sensitivity, then whether the face and the avatar preview drew.
     */
    public static List<Object> unboundParts() {
        var state = Platform.get().state();
        var screens = Platform.get().screens();
        var canvas = StandinGame.current().data().canvas;
        boolean face = screens.drawFace(canvas, 0, 0, 16);
        boolean avatar = screens.drawAvatar(canvas, new ScreenPort.AvatarView(-1_000_001, Map.of(), null, 180, 0, 16,
                28 / 16f, 0, 0, 16, 16));
        return new ArrayList<>(List.of(state.effects(), String.valueOf(state.blockingHand()), state.ping(),
                state.bossBars(), String.valueOf(state.sessionProfileId()), state.targetOutline(),
                state.mouseSensitivity(), face, avatar));
    }

    public static String clockClass() {
        return Platform.get().clock().getClass().getName();
    }

    public static String hostClass() {
        return Platform.get().host().getClass().getName();
    }

    public static Long nanoTime() {
        return Platform.get().clock().nanoTime();
    }

    public static Long currentTimeMillis() {
        return Platform.get().clock().currentTimeMillis();
    }

    /** Asks, through the mod's host port, to show the game's config folder. */
    public static Boolean openConfigFolder() {
        return Platform.get().host().openFolder(Platform.get().loader().configDir());
    }

    public static Object requestStop() {
        Platform.get().host().requestStop();
        return null;
    }
}
