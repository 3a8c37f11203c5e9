package dev.ostrel.client.video;

import dev.ostrel.client.platform.OptionStore;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.function.DoubleFunction;

/** The groups and rows of the video settings screen, built fresh each time the screen is made. */
public final class VideoCatalogue {
    private VideoCatalogue() {}

    public enum Control { SWITCH, CHIPS, SLIDER, ACTION, PACK, NOTE }

    /** A chip: the stored value and its label. */
    public record Chip(String value, String label) {}

    /** Reads and writes one row's value as text ("true"/"false" for switches, the number for sliders). */
    public interface Binding {
        String read();

        void write(String value);

        Binding NONE = new Binding() {
            public String read() {
                return "";
            }

            public void write(String value) {}
        };
    }

    /**
     * A row; {@code commit} (may be null) runs when a drag of its slider ends after a move, and is the step an
     * action row runs on its click.
     */
    public record Row(String id, String label, String note, Control control, List<Chip> chips, double min,
                      double max, double step, DoubleFunction<String> shown, int impact, Binding binding,
                      Runnable commit) {
        public Row(String id, String label, String note, Control control, List<Chip> chips, double min,
                   double max, double step, DoubleFunction<String> shown, int impact, Binding binding) {
            this(id, label, note, control, chips, min, max, step, shown, impact, binding, null);
        }

        Row withCommit(Runnable then) {
            return new Row(id, label, note, control, chips, min, max, step, shown, impact, binding, then);
        }

        public String display() {
            if (control != Control.SLIDER) {
                return binding.read();
            }
            double v;
            try {
                v = Double.parseDouble(binding.read());
            } catch (NumberFormatException e) {
                v = min;
            }
            return shown.apply(v);
        }
    }

    public record Group(String label, String tag, List<Row> rows) {}

    /** The shader loader, as far as the rows need it. */
    public interface Shaders {
        boolean present();

        boolean enabled();

        void setEnabled(boolean on);

        List<String> packs();

        String currentPack();

        void selectPack(String name);

        int shadowDistance();

        void setShadowDistance(int d);

        /** Keeps the shadow distance in the loader's own settings (after a drag of its slider). */
        default void saveShadowDistance() {}

        /** Opens the loader's settings screen for the active pack, returning to the screen that asked. */
        default void openPackSettings() {}
    }

    /** Sodium's options file: values by section and key, the default when a key is absent. */
    public interface Sodium {
        boolean writable();

        String read(String section, String key, String def);

        void write(String section, String key, String value);

        void writeDeferred(String section, String key, String value);

        /** Writes the deferred changes to the file. */
        default void flush() {}
    }

    /**
     * The mipmap level as the rows change it: the slider's setter notes a change of the whole number, and
     * {@link #rebuildIfChanged} (on the slider's release and on closing) asks the game to rebuild textures.
     */
    public static final class Mipmaps {
        /** The game's rebuild of textures for a new maximum mip level; false when it cannot. */
        public interface Rebuild {
            boolean rebuild(int level);
        }

        private final Rebuild rebuild;
        private final java.util.function.Consumer<String> unavailable;
        private boolean changed;
        private int level;

        /** {@code unavailable} gets the reason when the game could not rebuild (the level applies on restart). */
        public Mipmaps(Rebuild rebuild, java.util.function.Consumer<String> unavailable) {
            this.rebuild = rebuild;
            this.unavailable = unavailable;
        }

        void set(double from, double to) {
            if (Math.round(from) != Math.round(to)) {
                changed = true;
                level = (int) Math.round(to);
            }
        }

        public boolean changed() {
            return changed;
        }

        /** Rebuilds for the new level when it changed; a refused or failing rebuild is reported, not thrown. */
        public void rebuildIfChanged() {
            if (!changed) {
                return;
            }
            String why;
            try {
                if (rebuild.rebuild(level)) {
                    changed = false;
                    return;
                }
                why = "the game offers no rebuild";
            } catch (RuntimeException e) {
                why = e.toString();
            }
            unavailable.accept(why);
        }
    }

    /** What the catalogue is built from; without {@code mipmaps} the mipmap slider only writes the option. */
    public record Sources(OptionStore options, boolean windows, int processorThreads, Shaders shaders,
                          Sodium sodium, Mipmaps mipmaps) {
        public Sources(OptionStore options, boolean windows, int processorThreads, Shaders shaders, Sodium sodium) {
            this(options, windows, processorThreads, shaders, sodium, null);
        }
    }

    static Binding number(OptionStore o, String key) {
        return new Binding() {
            public String read() {
                double v = o.number(key, 0);
                return v == Math.rint(v) ? Long.toString((long) v) : Double.toString(v);
            }

            public void write(String value) {
                o.setNumber(key, Double.parseDouble(value));
            }
        };
    }

    static Binding choice(OptionStore o, String key, String def) {
        return new Binding() {
            public String read() {
                return o.choice(key, def);
            }

            public void write(String value) {
                o.setChoice(key, value);
            }
        };
    }

    /**
     * The fullscreen mode chips over the game's exclusive-fullscreen switch ("exclusive" is the switch on);
     * a change applies the window mode at once.
     */
    static Binding exclusiveFullscreen(OptionStore o) {
        return new Binding() {
            public String read() {
                return Boolean.parseBoolean(o.choice("exclusiveFullscreen", "false")) ? "exclusive" : "borderless";
            }

            public void write(String value) {
                o.setChoice("exclusiveFullscreen", Boolean.toString(value.equals("exclusive")));
                WindowMode.apply();
            }
        };
    }

    static List<Chip> chips(String... pairs) {
        List<Chip> out = new ArrayList<>();
        for (int i = 0; i < pairs.length; i += 2) {
            out.add(new Chip(pairs[i], pairs[i + 1]));
        }
        return List.copyOf(out);
    }

    static Row sw(String id, String label, String note, int impact, Binding b) {
        return new Row(id, label, note, Control.SWITCH, List.of(), 0, 1, 1, null, impact, b);
    }

    static Row ch(String id, String label, String note, int impact, Binding b, String... pairs) {
        return new Row(id, label, note, Control.CHIPS, chips(pairs), 0, 0, 0, null, impact, b);
    }

    static Row sl(String id, String label, String note, double min, double max, double step,
                  DoubleFunction<String> shown, int impact, Binding b) {
        return new Row(id, label, note, Control.SLIDER, List.of(), min, max, step, shown, impact, b);
    }

    /** min and max of the game option's integer range, or the given ones when it exposes none. */
    static double[] range(OptionStore o, String key, double a, double b) {
        int[] r = o.intRange(key);
        return r == null || r.length < 2 ? new double[] {a, b} : new double[] {r[0], r[1]};
    }

    static String offOr(double v, DoubleFunction<String> f) {
        return v < 0.5 ? "Off" : f.apply(v);
    }

    static String pct(double v) {
        return Math.round(v * 100) + " %";
    }

    static String whole(double v) {
        return Long.toString(Math.round(v));
    }

    public static List<Group> build(Sources src) {
        OptionStore o = src.options();
        List<Group> groups = new ArrayList<>();

        List<Row> display = new ArrayList<>();
        display.add(sw("fullscreen", "Fullscreen", "Take the whole display — F11 works too.", 0,
                choice(o, "fullscreen", "false")));
        if (!src.windows()) {
            display.add(ch("fullscreenMode", "Fullscreen mode",
                    "Borderless keeps the desktop resolution; Exclusive needs a restart.", 0,
                    exclusiveFullscreen(o), "borderless", "Borderless", "exclusive",
                    "Exclusive"));
        }
        display.add(sw("vsync", "VSync", "Sync to the monitor — steadier frames, a touch more input lag.", 0,
                choice(o, "enableVsync", "true")));
        display.add(sl("maxFps", "Max FPS", "Cap the frame rate — the right end is uncapped.", 10, 260, 10,
                v -> v >= 260 ? "Unlimited" : whole(v) + " fps", 0, number(o, "framerateLimit")));
        display.add(ch("inactivity", "Reduce FPS when",
                "Off keeps a background window at full speed — for a second account you watch.", 0,
                choice(o, "inactivityFpsLimit", "AFK"), "OFF", "Off", "MINIMIZED", "Minimized", "AFK", "AFK"));
        display.add(ch("guiScale", "GUI scale", "Size of menus and the HUD.", 0, choice(o, "guiScale", "0"), "0",
                "Auto", "1", "1", "2", "2", "3", "3", "4", "4"));
        display.add(sl("brightness", "Brightness", "Moody to bright — full right sees into caves.", 0, 1, 0.01,
                VideoCatalogue::pct, 0, number(o, "gamma")));
        double[] blur = range(o, "menuBackgroundBlurriness", 0, 10);
        display.add(sl("menuBlur", "Menu background blur", "How much the world blurs behind screens like this one.",
                blur[0], blur[1], 1, v -> offOr(v, VideoCatalogue::whole), 0, number(o, "menuBackgroundBlurriness")));
        groups.add(new Group("Display", null, List.copyOf(display)));

        List<Row> graphics = new ArrayList<>();
        graphics.add(ch("graphics", "Graphics", "Fast trims leaves and rain, Fabulous layers glass correctly.", 2,
                choice(o, "graphicsMode", "FANCY"), "FAST", "Fast", "FANCY", "Fancy", "FABULOUS", "Fabulous"));
        graphics.add(sl("renderDistance", "Render distance", "How far the world loads, in chunks.", 2, 32, 1,
                v -> whole(v) + " chunks", 3, number(o, "renderDistance")));
        graphics.add(sl("simulationDistance", "Simulation distance", "How far entities and crops keep ticking.", 5, 32,
                1, v -> whole(v) + " chunks", 3, number(o, "simulationDistance")));
        graphics.add(ch("clouds", "Clouds", "Fancy clouds have volume, fast ones are flat.", 1,
                choice(o, "cloudStatus", "FANCY"), "OFF", "Off", "FAST", "Fast", "FANCY", "Fancy"));
        double[] cloud = range(o, "cloudRange", 32, 128);
        graphics.add(sl("cloudRange", "Cloud range", "How far the cloud layer reaches.", cloud[0], cloud[1], 8,
                VideoCatalogue::whole, 1, number(o, "cloudRange")));
        graphics.add(ch("particles", "Particles", "From every ember to barely any.", 2, choice(o, "particles", "ALL"),
                "ALL", "All", "DECREASED", "Decreased", "MINIMAL", "Minimal"));
        graphics.add(sw("smoothLighting", "Smooth lighting", "Soft corner shadows on blocks.", 1,
                choice(o, "ambientOcclusion", "true")));
        graphics.add(sw("entityShadows", "Entity shadows", "The soft blob under mobs and players.", 1,
                choice(o, "entityShadows", "true")));
        graphics.add(sl("entityDistance", "Entity distance", "Render entities this far out.", 0.5, 5.0, 0.25,
                VideoCatalogue::pct, 2, number(o, "entityDistanceScaling")));
        graphics.add(sl("biomeBlend", "Biome blend", "Smooth color transitions between biomes.", 0, 7, 1,
                v -> offOr(v, x -> (2 * Math.round(x) + 1) + "×" + (2 * Math.round(x) + 1)), 0,
                number(o, "biomeBlendRadius")));
        graphics.add(mipmapRow(o, src.mipmaps()));
        groups.add(new Group("Graphics", null, List.copyOf(graphics)));

        List<Row> finer = new ArrayList<>();
        finer.add(sw("improvedTransparency", "Improved transparency", "Correct layering for glass, water and clouds.",
                3, choice(o, "improvedTransparency", "false")));
        finer.add(sw("cutoutLeaves", "Detailed leaves", "Leaves with real holes instead of solid blocks.", 1,
                choice(o, "cutoutLeaves", "true")));
        finer.add(ch("textureFiltering", "Texture filtering", "How textures are smoothed at a distance and at angles.",
                1, choice(o, "textureFiltering", "NONE"), "NONE", "Off", "RGSS", "RGSS", "ANISOTROPIC", "Anisotropic"));
        double[] aniso = range(o, "maxAnisotropyBit", 0, 4);
        finer.add(sl("anisotropy", "Anisotropy level",
                "Sharper ground textures at glancing angles — needs Anisotropic above.", aniso[0], aniso[1], 1,
                v -> offOr(v, x -> (1L << Math.round(x)) + "×"), 1, number(o, "maxAnisotropyBit")));
        finer.add(ch("prioritizeChunks", "Chunk builder",
                "Threaded is fastest, Blocking never shows gaps after block edits.", 0,
                choice(o, "prioritizeChunkUpdates", "NONE"), "NONE", "Threaded", "PLAYER_AFFECTED", "Semi blocking",
                "NEARBY", "Blocking"));
        finer.add(sl("chunkFade", "Chunk fade-in", "How softly fresh chunks appear — 0 pops them in instantly.", 0, 1,
                0.05, v -> v < 0.025 ? "Instant" : String.format(Locale.ROOT, "%.2f s", v), 0,
                number(o, "chunkSectionFadeInTime")));
        double[] weather = range(o, "weatherRadius", 5, 20);
        finer.add(sl("weatherRadius", "Weather radius", "How far rain and snow render around you.", weather[0],
                weather[1], 1, VideoCatalogue::whole, 1, number(o, "weatherRadius")));
        groups.add(new Group("Finer graphics", null, List.copyOf(finer)));

        List<Row> camera = new ArrayList<>();
        camera.add(sw("bobView", "View bobbing", "The walk sway.", 0, choice(o, "bobView", "true")));
        camera.add(sl("fovEffects", "FOV effects", "How much speed and slowness zoom the view.", 0, 1, 0.05,
                VideoCatalogue::pct, 0, number(o, "fovEffectScale")));
        camera.add(sl("screenEffects", "Distortion effects", "Nausea and portal warp strength.", 0, 1, 0.05,
                VideoCatalogue::pct, 0, number(o, "screenEffectScale")));
        camera.add(sl("darkness", "Darkness pulsing", "How hard the warden's darkness closes in.", 0, 1, 0.05,
                VideoCatalogue::pct, 0, number(o, "darknessEffectScale")));
        camera.add(sw("vignette", "Vignette", "The soft dark frame around the screen.", 0,
                choice(o, "vignette", "true")));
        camera.add(sl("glintSpeed", "Glint speed", "How fast the enchantment shimmer moves.", 0, 1, 0.05,
                VideoCatalogue::pct, 0, number(o, "glintSpeed")));
        camera.add(sl("glintStrength", "Glint strength", "How bright the enchantment shimmer glows.", 0, 1, 0.05,
                VideoCatalogue::pct, 0, number(o, "glintStrength")));
        groups.add(new Group("Camera & comfort", null, List.copyOf(camera)));

        Shaders sh = src.shaders();
        if (sh != null && sh.present()) {
            groups.add(new Group("Shaders", null, shaderRows(sh)));
        }
        Sodium so = src.sodium();
        if (so != null && so.writable()) {
            groups.add(new Group("Sodium", "After restart", sodiumRows(so, src.processorThreads())));
        }
        return List.copyOf(groups);
    }

    static Row mipmapRow(OptionStore o, Mipmaps mips) {
        Binding plain = number(o, "mipmapLevels");
        Binding b = mips == null ? plain : new Binding() {
            public String read() {
                return plain.read();
            }

            public void write(String v) {
                double before = o.number("mipmapLevels", 0);
                plain.write(v);
                mips.set(before, o.number("mipmapLevels", 0));
            }
        };
        Row r = sl("mipmap", "Mipmap levels", "Distant texture smoothing — rebuilds textures on release.", 0, 4, 1,
                v -> offOr(v, VideoCatalogue::whole), 0, b);
        return mips == null ? r : r.withCommit(mips::rebuildIfChanged);
    }

    /** The Shaders group; rebuilt after the switch changes. */
    public static List<Row> shaderRows(Shaders sh) {
        List<Row> rows = new ArrayList<>();
        rows.add(sw("shaders", "Shaders", "Iris shader packs — real light and shadow, at a price.", 3,
                new Binding() {
                    public String read() {
                        return Boolean.toString(sh.enabled());
                    }

                    public void write(String v) {
                        sh.setEnabled(Boolean.parseBoolean(v));
                    }
                }));
        if (sh.enabled()) {
            rows.add(sl("shadowDistance", "Shadow distance",
                    "How far real shadows reach — the single biggest shader FPS lever.", 0, 32, 2,
                    v -> v < 1 ? "Off" : whole(v) + " chunks", 3, new Binding() {
                        public String read() {
                            return Integer.toString(sh.shadowDistance());
                        }

                        public void write(String v) {
                            sh.setShadowDistance((int) Math.round(Double.parseDouble(v)));
                        }
                    }).withCommit(sh::saveShadowDistance));
            String current = sh.currentPack();
            if (current != null && !current.isEmpty()) {
                rows.add(new Row("packSettings", "Shader pack settings",
                        "The active pack's own options — bloom, colors, shadows — in Iris's editor.", Control.ACTION,
                        List.of(), 0, 0, 0, null, 0, Binding.NONE, sh::openPackSettings));
            }
        }
        List<String> packs = sh.packs();
        for (String p : packs) {
            rows.add(new Row("pack:" + p, p, "", Control.PACK, List.of(), 0, 0, 0, null, 0, new Binding() {
                public String read() {
                    return Boolean.toString(p.equals(sh.currentPack()));
                }

                public void write(String v) {
                    sh.selectPack(p);
                }
            }));
        }
        if (packs.isEmpty()) {
            rows.add(new Row("note", "No shader packs yet — Find new installs one in a click.", "", Control.NOTE,
                    List.of(), 0, 0, 0, null, 0, Binding.NONE));
        }
        return List.copyOf(rows);
    }

    static Binding sodium(Sodium so, String section, String key, String def, boolean deferred) {
        return new Binding() {
            public String read() {
                return so.read(section, key, def);
            }

            public void write(String v) {
                if (deferred) {
                    so.writeDeferred(section, key, v);
                } else {
                    so.write(section, key, v);
                }
            }
        };
    }

    static List<Row> sodiumRows(Sodium so, int threads) {
        List<Row> r = new ArrayList<>();
        r.add(sw("entityCulling", "Entity culling", "Skip entities the camera cannot see.", 0,
                sodium(so, "performance", "use_entity_culling", "true", false)));
        r.add(sw("fogOcclusion", "Fog occlusion", "Don't build chunks hidden in fog.", 0,
                sodium(so, "performance", "use_fog_occlusion", "true", false)));
        r.add(sw("faceCulling", "Block face culling", "Skip block faces that point away.", 0,
                sodium(so, "performance", "use_block_face_culling", "true", false)));
        r.add(sw("animateVisible", "Animate visible textures only", "Pause texture animations that are off screen.", 0,
                sodium(so, "performance", "animate_only_visible_textures", "true", false)));
        r.add(sw("hiddenFluidCulling", "Hidden fluid culling", "Skip fluids sealed away behind solid blocks.", 0,
                sodium(so, "quality", "hidden_fluid_culling", "true", false)));
        r.add(sw("fluidShaping", "Improved fluid shaping", "Smoother water and lava surfaces — a little extra work.",
                1, sodium(so, "quality", "improved_fluid_shaping", "false", false)));
        r.add(sw("noErrorContext", "Skip driver error checks",
                "A no-error GL context — a small speedup, and the driver stops reporting mistakes.", 0,
                sodium(so, "performance", "use_no_error_g_l_context", "true", false)));
        r.add(ch("deferMode", "Defer chunk updates", "How long the renderer may wait before uploading chunk meshes.", 0,
                sodium(so, "performance", "chunk_build_defer_mode", "ALWAYS", false), "ALWAYS", "Always", "ONE_FRAME",
                "One frame", "ZERO_FRAMES", "Zero"));
        r.add(ch("quadSplitting", "Quad splitting", "Fixes see-through sorting of large water surfaces.", 0,
                sodium(so, "performance", "quad_splitting_mode", "SAFE", false), "OFF", "Off", "SAFE", "Safe",
                "UNLIMITED", "Unlimited"));
        r.add(sw("closestPointSort", "Closest-point entity sorting",
                "More accurate transparency sorting on translucent entities.", 0,
                sodium(so, "quality", "use_closest_point_entity_sort", "false", false)));
        r.add(ch("pixelFiltering", "Pixel filtering", "Linear softens Minecraft's crisp pixels — most keep Nearest.", 0,
                sodium(so, "quality", "pixel_filtering_mode", "NEAREST", false), "NEAREST", "Nearest", "LINEAR",
                "Linear"));
        r.add(sl("chunkThreads", "Chunk builder threads",
                "How many cores build chunk meshes — Auto is right for almost everyone.", 0, Math.max(1, threads), 1,
                v -> v < 0.5 ? "Auto" : whole(v), 0, sodium(so, "performance", "chunk_builder_threads", "0", true))
                .withCommit(so::flush));
        return List.copyOf(r);
    }
}
