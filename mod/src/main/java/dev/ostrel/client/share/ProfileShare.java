package dev.ostrel.client.share;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.features.WidgetPlacement;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.function.Supplier;

/** Profile codes: every module, the stored video preset and the worn outfit as a short text. */
public final class ProfileShare {
    public static final String PREFIX = "ostrel-profile/1:";
    public static final String EARLIER_PREFIX = "brunde-profile/1:";
    public static final String TOO_LARGE = "profile code too large";
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** The stored video preset: its key, its label, and applying one for this machine's tier. */
    public interface VideoPresets {
        Optional<String> storedKey();

        /** The preset's label, or empty when the key names no preset. */
        Optional<String> label(String key);

        void apply(String key);

        VideoPresets NONE = new VideoPresets() {
            public Optional<String> storedKey() {
                return Optional.empty();
            }

            public Optional<String> label(String key) {
                return Optional.empty();
            }

            public void apply(String key) {}
        };
    }

    /** The own outfit as a fit code; applying one answers the pieces put on, negative when rejected. */
    public interface Outfit {
        boolean cosmeticsEnabled();

        Optional<String> fitCode();

        int applyFit(String code);

        Outfit NONE = new Outfit() {
            public boolean cosmeticsEnabled() {
                return false;
            }

            public Optional<String> fitCode() {
                return Optional.empty();
            }

            public int applyFit(String code) {
                return -1;
            }
        };
    }

    public record Result(boolean valid, int modules, int unknownCount, List<String> unknown, int droppedOptions,
                         String video, String videoLabel, int fitPieces, boolean fitRejected, String previous) {
        static final Result INVALID = new Result(false, 0, 0, List.of(), 0, null, null, -1, false, null);

        public boolean changedAnything() {
            return valid && (modules > 0 || video != null || fitPieces >= 0);
        }

        public String summary() {
            if (!valid) {
                return "Clipboard has no Ostrel profile code";
            }
            List<String> parts = new ArrayList<>();
            if (modules > 0) {
                parts.add(modules + (modules == 1 ? " module" : " modules"));
            }
            if (video != null) {
                parts.add(videoLabel);
            }
            if (fitPieces >= 0) {
                parts.add("fit");
            }
            if (parts.isEmpty()) {
                return "Valid profile — but nothing in it this build knows";
            }
            String s = String.join(" + ", parts) + " applied";
            if (unknownCount > 0) {
                s += " (" + unknownCount + " unknown skipped)";
            } else if (fitRejected) {
                s += " (fit skipped)";
            }
            return s;
        }
    }

    private final Supplier<FeaturesConfig> config;
    private final Supplier<List<Module>> modules;
    private final VideoPresets video;
    private final Outfit outfit;

    public ProfileShare(Supplier<FeaturesConfig> config, Supplier<List<Module>> modules, VideoPresets video,
                        Outfit outfit) {
        this.config = config;
        this.modules = modules;
        this.video = video == null ? VideoPresets.NONE : video;
        this.outfit = outfit == null ? Outfit.NONE : outfit;
    }

    public String export() {
        FeaturesConfig cfg = config.get();
        JsonObject doc = new JsonObject();
        JsonObject mods = new JsonObject();
        for (Module m : modules.get()) {
            mods.add(m.id(), ShareCodes.exportEntry(cfg, m));
        }
        doc.add("modules", mods);
        video.storedKey().ifPresent(k -> doc.addProperty("video", k));
        outfit.fitCode().filter(c -> !c.isEmpty()).ifPresent(c -> doc.addProperty("fit", c));
        return ShareCodes.encode(PREFIX, doc);
    }

    /** At most 24 characters; letters, digits, "_", "-" and "." kept, anything else "?". */
    static String cleanId(String id) {
        StringBuilder b = new StringBuilder();
        id.codePoints().limit(24).forEach(c -> {
            boolean ok = (c < 128 && Character.isLetterOrDigit(c)) || c == '_' || c == '-' || c == '.';
            b.append(ok ? Character.toString(c) : "?");
        });
        return b.length() == 0 ? "?" : b.toString();
    }

    public Result apply(String text) {
        JsonObject doc;
        try {
            doc = ShareCodes.decode(text, PREFIX, EARLIER_PREFIX, TOO_LARGE);
        } catch (ShareCodes.NotACode e) {
            LOG.debug("Ostrel: profile code refused: {}", e.getMessage());
            return Result.INVALID;
        }
        String previous = export();
        FeaturesConfig cfg = config.get();
        List<String> unknownAll = new ArrayList<>();
        List<Module> toggled = new ArrayList<>();
        int applied = 0;
        int[] dropped = {0};
        JsonElement me = doc.get("modules");
        if (me != null && me.isJsonObject()) {
            for (Map.Entry<String, JsonElement> kv : me.getAsJsonObject().entrySet()) {
                Module m = find(kv.getKey());
                if (m == null || !kv.getValue().isJsonObject()) {
                    unknownAll.add(cleanId(kv.getKey()));
                    continue;
                }
                JsonObject e = kv.getValue().getAsJsonObject();
                boolean before = cfg.enabled(m.id());
                WidgetPlacement p = m instanceof HudModule h ? ShareCodes.readPlacement(e, h) : null;
                Map<String, String> options = ShareCodes.readOptions(e, m, dropped);
                List<String> declared = m.optionList().stream().map(ModuleOption::key).toList();
                cfg.applyProfile(m.id(), ShareCodes.readOn(e), p, declared, options);
                applied++;
                if (cfg.enabled(m.id()) != before) {
                    toggled.add(m);
                }
            }
        }
        ShareCodes.commit(cfg, applied, toggled);
        String videoKey = null;
        String videoLabel = null;
        JsonElement ve = doc.get("video");
        if (ve != null && ve.isJsonPrimitive()) {
            String k = ve.getAsString();
            Optional<String> label = video.label(k);
            if (label.isPresent()) {
                video.apply(k);
                videoKey = k;
                videoLabel = label.get();
            }
        }
        int fitPieces = -1;
        boolean fitRejected = false;
        JsonElement fe = doc.get("fit");
        if (fe != null && fe.isJsonPrimitive() && outfit.cosmeticsEnabled()) {
            int r = outfit.applyFit(fe.getAsString());
            if (r >= 0) {
                fitPieces = r;
            } else {
                fitRejected = true;
            }
        }
        LOG.info("Profile code applied ({} module(s), {} unknown{}, {} option value(s) dropped, video={}, fit={})",
                applied, unknownAll.size(), unknownAll.isEmpty() ? "" : " " + unknownAll, dropped[0],
                videoKey == null ? "-" : videoKey,
                fitPieces >= 0 ? Integer.toString(fitPieces) : fitRejected ? "rejected" : "-");
        return new Result(true, applied, unknownAll.size(), List.copyOf(unknownAll.subList(0,
                Math.min(3, unknownAll.size()))), dropped[0], videoKey, videoLabel, fitPieces, fitRejected, previous);
    }

    private Module find(String id) {
        for (Module m : modules.get()) {
            if (m.id().equals(id)) {
                return m;
            }
        }
        return null;
    }
}
