package dev.ostrel.client.video;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.platform.OptionStore;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.video.HardwareProbe.Tier;
import java.util.List;

/** The four one-click video presets, scaled by the hardware tier. */
public enum VideoPresets {
    PVP("pvp", "PvP", "Raw frames, clean sightlines, zero distraction.",
            new int[] {8, 10, 12}, new int[] {8, 10, 12}),
    BALANCED("balanced", "Balanced", "Fancy where it shows, fast where it counts.",
            new int[] {10, 14, 18}, new int[] {10, 12, 12}),
    IMMERSIVE("immersive", "Immersive", "Full depth, soft light \u2014 the world as scenery.",
            new int[] {12, 20, 32}, new int[] {12, 14, 16}),
    MAX_FPS("max_fps", "Max FPS", "Every last frame this machine can give.",
            new int[] {6, 8, 10}, new int[] {6, 8, 8});

    public static final String MODULE = "video";
    public static final String OPTION = "preset";
    public static final String CUSTOM = "custom";
    static final int[] IMMERSIVE_SHADER_CAP = {10, 12, 16};
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private final String key;
    private final String label;
    private final String tagline;
    private final int[] render;
    private final int[] simulation;

    VideoPresets(String key, String label, String tagline, int[] render, int[] simulation) {
        this.key = key;
        this.label = label;
        this.tagline = tagline;
        this.render = render;
        this.simulation = simulation;
    }

    public String key() {
        return key;
    }

    public String label() {
        return label;
    }

    public String tagline() {
        return tagline;
    }

    /** Shaders will be on: the shader mod is present and at least one pack is installed. */
    static boolean shadersWillBeOn() {
        return IrisCompat.present() && IrisCompat.packsAvailable();
    }

    public int renderDistance(Tier tier) {
        return renderDistance(tier, shadersWillBeOn());
    }

    public int renderDistance(Tier tier, boolean shaders) {
        int d = render[tier.ordinal()];
        return this == IMMERSIVE && shaders ? Math.min(d, IMMERSIVE_SHADER_CAP[tier.ordinal()]) : d;
    }

    public int simulationDistance(Tier tier) {
        return simulation[tier.ordinal()];
    }

    /** The frame-rate limit for a monitor refresh rate (0 or less: 60). */
    public int fpsCap(int refreshHz) {
        int hz = refreshHz <= 0 ? 60 : refreshHz;
        int cap = this == PVP || this == MAX_FPS ? (2 * hz + 9) / 10 * 10 : hz / 10 * 10;
        return Math.max(30, Math.min(250, cap));
    }

    public int fpsCap() {
        return fpsCap(Platform.get().window().refreshRate());
    }

    public String graphics(Tier tier, boolean shaders) {
        return switch (this) {
            case PVP, MAX_FPS -> "FAST";
            case BALANCED -> "FANCY";
            case IMMERSIVE -> tier == Tier.HIGH && !shaders ? "FABULOUS" : "FANCY";
        };
    }

    public String graphics(Tier tier) {
        return graphics(tier, shadersWillBeOn());
    }

    static String graphicsLabel(String preset) {
        return switch (preset) {
            case "FAST" -> "Fast";
            case "FANCY" -> "Fancy";
            case "FABULOUS" -> "Fabulous";
            default -> "Custom";
        };
    }

    public String summary(Tier tier, boolean shaders, int refreshHz) {
        return renderDistance(tier, shaders) + " chunks \u00b7 " + graphicsLabel(graphics(tier, shaders)) + " \u00b7 "
                + fpsCap(refreshHz) + " fps";
    }

    public String summary(Tier tier) {
        return summary(tier, shadersWillBeOn(), Platform.get().window().refreshRate());
    }

    public static VideoPresets stored() {
        String v = FeaturesConfig.get().optionRaw(MODULE, OPTION, "");
        for (VideoPresets p : values()) {
            if (p.key.equals(v)) {
                return p;
            }
        }
        return null;
    }

    public static void markCustom() {
        if (!CUSTOM.equals(FeaturesConfig.get().optionRaw(MODULE, OPTION, ""))) {
            FeaturesConfig.get().setOption(MODULE, OPTION, CUSTOM);
        }
    }

    /** The option's own inclusive integer range, or [a, b]. */
    public static int[] intRange(OptionStore options, String option, int a, int b) {
        try {
            int[] r = options.intRange(option);
            return r == null || r.length != 2 ? new int[] {a, b} : r;
        } catch (RuntimeException e) {
            return new int[] {a, b};
        }
    }

    private record Opt(String key, String[] values) {}

    /** The option table: values for PvP, Balanced, Immersive Low/Mid/High and Max FPS; null leaves it. */
    static List<Opt> table() {
        return List.of(
                new Opt("enableVsync", new String[] {"false", "false", "false", "false", "false", "false"}),
                new Opt("cloudStatus", new String[] {"OFF", "FAST", "FANCY", "FANCY", "FANCY", "OFF"}),
                new Opt("particles", new String[] {"DECREASED", "ALL", "ALL", "ALL", "ALL", "MINIMAL"}),
                new Opt("entityShadows", new String[] {"false", "tier", "true", "true", "true", "false"}),
                new Opt("ambientOcclusion", new String[] {"false", "true", "true", "true", "true", "false"}),
                new Opt("vignette", new String[] {"false", "true", "true", "true", "true", "false"}),
                new Opt("bobView", new String[] {"false", "true", "true", "true", "true", "false"}),
                new Opt("#biomeBlendRadius", new String[] {"0", "2", "3", "5", "7", "0"}),
                new Opt("#mipmapLevels", new String[] {"0", "4", "4", "4", "4", "0"}),
                new Opt("#screenEffectScale", new String[] {"0.0", "1.0", "1.0", "1.0", "1.0", null}),
                new Opt("#fovEffectScale", new String[] {"0.0", "1.0", "1.0", "1.0", "1.0", null}),
                new Opt("#darknessEffectScale", new String[] {"0.0", "1.0", "1.0", "1.0", "1.0", null}),
                new Opt("#gamma", new String[] {"1.0", null, null, null, null, null}),
                new Opt("#chunkSectionFadeInTime", new String[] {"0.0", "0.5", "1.0", "1.0", "1.0", "0.0"}),
                new Opt("#entityDistanceScaling", new String[] {"1.0", "1.0", "1.0", "1.25", "1.5", "0.5"}),
                new Opt("@weatherRadius", new String[] {"min", "10", "max", "max", "max", "min"}),
                new Opt("@cloudRange", new String[] {"min", "64", "96", "128", "192", "min"}),
                new Opt("textureFiltering", new String[] {"NONE", "ANISOTROPIC", "ANISOTROPIC", "ANISOTROPIC",
                    "ANISOTROPIC", "NONE"}),
                new Opt("@maxAnisotropyBit", new String[] {"min", "2", "max", "max", "max", "min"}),
                new Opt("prioritizeChunkUpdates", new String[] {"PLAYER_AFFECTED", "PLAYER_AFFECTED", "NONE", "NONE",
                    "NONE", "NONE"}));
    }

    private int column(Tier tier) {
        return switch (this) {
            case PVP -> 0;
            case BALANCED -> 1;
            case IMMERSIVE -> 2 + tier.ordinal();
            case MAX_FPS -> 5;
        };
    }

    private static int[] fallbackRange(String key) {
        return switch (key) {
            case "weatherRadius" -> new int[] {5, 20};
            case "cloudRange" -> new int[] {32, 128};
            default -> new int[] {0, 4};
        };
    }

    /** Applies the preset to the game's options for a tier, then stores its key. */
    public void apply(Tier tier) {
        var p = Platform.get();
        OptionStore o = p.options();
        int mipBefore = (int) o.number("mipmapLevels", 0);
        boolean shaders = shadersWillBeOn();
        p.video().applyGraphicsPreset(graphics(tier, shaders));
        o.setNumber("renderDistance", renderDistance(tier, shaders));
        o.setNumber("simulationDistance", simulationDistance(tier));
        o.setNumber("framerateLimit", fpsCap());
        if (InactivityFpsMode.current() != InactivityFpsMode.OFF) {
            InactivityFpsMode.apply(InactivityFpsMode.AFK);
        }
        int col = column(tier);
        for (Opt opt : table()) {
            String v = opt.values()[col];
            if (v == null) {
                continue;
            }
            String key = opt.key();
            if (key.startsWith("#")) {
                o.setNumber(key.substring(1), Double.parseDouble(v));
            } else if (key.startsWith("@")) {
                String k = key.substring(1);
                int[] fb = fallbackRange(k);
                int[] r = intRange(o, k, fb[0], fb[1]);
                int n = v.equals("min") ? r[0] : v.equals("max") ? r[1]
                        : Math.max(r[0], Math.min(r[1], Integer.parseInt(v)));
                o.setNumber(k, n);
            } else if (v.equals("tier")) {
                o.setChoice(key, Boolean.toString(tier != Tier.LOW));
            } else {
                o.setChoice(key, v);
            }
        }
        if (IrisCompat.present()) {
            if (this == PVP || this == MAX_FPS) {
                if (IrisCompat.shadersEnabled()) {
                    IrisCompat.setShadersEnabled(false);
                }
            } else if (this == IMMERSIVE) {
                List<String> packs = IrisCompat.listPacks();
                if (!packs.isEmpty()) {
                    if (IrisCompat.currentPack().isEmpty()) {
                        IrisCompat.setPack(packs.get(0));
                    }
                    if (!IrisCompat.shadersEnabled()) {
                        IrisCompat.setShadersEnabled(true);
                    }
                    IrisCompat.setShadowDistance(new int[] {6, 8, 12}[tier.ordinal()]);
                    IrisCompat.saveShadowDistance();
                }
            }
        }
        int mipAfter = (int) o.number("mipmapLevels", 0);
        if (mipAfter != mipBefore && !p.video().updateMaxMipLevel(mipAfter)) {
            LOG.warn("Ostrel video: mipmap rebuild unavailable ({})", "no texture rebuild on this drop");
        }
        o.save();
        FeaturesConfig.get().setOption(MODULE, OPTION, key);
        LOG.info("Ostrel video: preset '{}' applied for {} tier", key, tier.label());
    }
}
