package dev.ostrel.client.video;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Optional;
import java.util.stream.Stream;

/** A bridge to the shader mod by reflection, so the mod runs without it; every call has a fallback. */
public final class IrisCompat {
    private IrisCompat() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final String IRIS = "net.irisshaders.iris.Iris";
    private static final String SETTINGS = "net.irisshaders.iris.gui.option.IrisVideoSettings";
    private static volatile Boolean present;
    private static volatile Boolean packsAvailable;

    /** A shader pack's file name as listed: without a trailing ".zip" in any case. */
    public static String shown(String file) {
        return file.toLowerCase(Locale.ROOT).endsWith(".zip") ? file.substring(0, file.length() - 4) : file;
    }

    public static boolean present() {
        Boolean p = present;
        if (p == null) {
            p = Platform.get().loader().isModLoaded("iris");
            present = p;
        }
        return p;
    }

    private static void failed(Throwable t) {
        LOG.warnOnce("iris-bridge", "Ostrel video: Iris bridge failed \u2014 shader controls degrade: {}", t.toString());
    }

    private static Object config() throws ReflectiveOperationException {
        return Class.forName(IRIS).getMethod("getIrisConfig").invoke(null);
    }

    public static boolean shadersEnabled() {
        if (!present()) {
            return false;
        }
        try {
            return (Boolean) config().getClass().getMethod("areShadersEnabled").invoke(config());
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            failed(e);
            return false;
        }
    }

    public static String currentPack() {
        if (!present()) {
            return "";
        }
        try {
            Object c = config();
            Object o = c.getClass().getMethod("getShaderPackName").invoke(c);
            return o instanceof Optional<?> opt ? opt.map(String::valueOf).orElse("") : "";
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            failed(e);
            return "";
        }
    }

    public static Path packsDirectory() {
        Path fallback = Platform.get().loader().gameDir().resolve("shaderpacks");
        if (!present()) {
            return fallback;
        }
        try {
            return (Path) Class.forName(IRIS).getMethod("getShaderpacksDirectory").invoke(null);
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            return fallback;
        }
    }

    /** The shader packs installed: folders and .zip files, sorted by name; refreshes the packs-available flag. */
    public static List<String> listPacks() {
        List<String> names = new ArrayList<>();
        Path dir = packsDirectory();
        if (Files.isDirectory(dir)) {
            try (Stream<Path> s = Files.list(dir)) {
                s.sorted().forEach(p -> {
                    String n = p.getFileName().toString();
                    if (Files.isDirectory(p) || n.toLowerCase(Locale.ROOT).endsWith(".zip")) {
                        names.add(n);
                    }
                });
            } catch (IOException | RuntimeException ignored) {
                // the entries read so far
            }
        }
        packsAvailable = !names.isEmpty();
        return names;
    }

    public static boolean packsAvailable() {
        Boolean b = packsAvailable;
        if (b == null) {
            listPacks();
            b = packsAvailable;
        }
        return b;
    }

    public static boolean setShadersEnabled(boolean on) {
        try {
            Class<?> iris = Class.forName(IRIS);
            for (Method m : iris.getMethods()) {
                if (m.getName().equals("toggleShaders") && m.getParameterCount() == 2) {
                    m.invoke(null, null, on);
                    return true;
                }
            }
            throw new NoSuchMethodException("toggleShaders");
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            failed(e);
            return false;
        }
    }

    public static boolean setPack(String name) {
        try {
            Object c = config();
            c.getClass().getMethod("setShaderPackName", String.class).invoke(c, name);
            c.getClass().getMethod("save").invoke(c);
            if (shadersEnabled()) {
                Class.forName(IRIS).getMethod("reload").invoke(null);
            }
            return true;
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            failed(e);
            return false;
        }
    }

    public static int shadowDistance() {
        try {
            Field f = Class.forName(SETTINGS).getField("shadowDistance");
            return f.getInt(null);
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            failed(e);
            return 32;
        }
    }

    public static boolean setShadowDistance(int d) {
        try {
            Class.forName(SETTINGS).getField("shadowDistance").setInt(null, Math.max(0, Math.min(32, d)));
            return true;
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            failed(e);
            return false;
        }
    }

    public static void saveShadowDistance() {
        try {
            Object c = config();
            c.getClass().getMethod("save").invoke(c);
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            failed(e);
        }
    }

    /** Builds the loader's pack settings screen over {@code parent} and shows it; false when that fails. */
    public static boolean openPackSettings(Object parent) {
        try {
            Class<?> screen = Class.forName("net.irisshaders.iris.gui.screen.ShaderPackScreen");
            for (var c : screen.getConstructors()) {
                if (c.getParameterCount() == 1 && (parent == null || c.getParameterTypes()[0].isInstance(parent))) {
                    Object s = c.newInstance(parent);
                    if (s instanceof dev.ostrel.client.platform.ScreenPort.GameScreen shown) {
                        Platform.get().screens().set(Optional.of(shown));
                        return true;
                    }
                }
            }
            throw new NoSuchMethodException("ShaderPackScreen(parent)");
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            failed(e);
            return false;
        }
    }

    static void forget() {
        present = null;
        packsAvailable = null;
    }
}
