package dev.ostrel.client.share;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.WidgetPlacement;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.function.Supplier;

/** Layout codes: the HUD widgets' on/off state, placement and options as a short text. */
public final class LayoutShare {
    public static final String PREFIX = "ostrel-hud/1:";
    public static final String EARLIER_PREFIX = "brunde-hud/1:";
    public static final String TOO_LARGE = "layout code too large";
    public static final String NO_CODE = "Clipboard has no Ostrel layout code";
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private final Supplier<FeaturesConfig> config;
    private final Supplier<List<HudModule>> modules;

    public LayoutShare(Supplier<FeaturesConfig> config, Supplier<List<HudModule>> modules) {
        this.config = config;
        this.modules = modules;
    }

    public String export() {
        FeaturesConfig cfg = config.get();
        JsonObject doc = new JsonObject();
        for (HudModule m : modules.get()) {
            doc.add(m.id(), ShareCodes.exportEntry(cfg, m));
        }
        return ShareCodes.encode(PREFIX, doc);
    }

    /** Modules applied, or -1 when the text is not a layout code. Writes features.json at most once. */
    public int apply(String text) {
        JsonObject doc;
        try {
            doc = ShareCodes.decode(text, PREFIX, EARLIER_PREFIX, TOO_LARGE);
        } catch (ShareCodes.NotACode e) {
            LOG.debug("Ostrel: layout code refused: {}", e.getMessage());
            return -1;
        }
        FeaturesConfig cfg = config.get();
        List<Module> toggled = new ArrayList<>();
        int applied = 0;
        int[] dropped = {0};
        for (HudModule m : modules.get()) {
            JsonElement v = doc.get(m.id());
            if (v == null || !v.isJsonObject()) {
                continue;
            }
            JsonObject e = v.getAsJsonObject();
            boolean before = cfg.enabled(m.id());
            Boolean on = ShareCodes.readOn(e);
            WidgetPlacement p = ShareCodes.readPlacement(e, m);
            Map<String, String> options = ShareCodes.readOptions(e, m, dropped);
            cfg.applyShared(m.id(), on, p, options);
            applied++;
            if (cfg.enabled(m.id()) != before) {
                toggled.add(m);
            }
        }
        ShareCodes.commit(cfg, applied, toggled);
        if (applied > 0) {
            LOG.info("Layout code applied ({} module(s))", applied);
        }
        return applied;
    }
}
