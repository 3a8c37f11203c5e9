package dev.ostrel.client.ui;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.HudAnchor;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.features.WidgetPlacement;
import dev.ostrel.client.share.ProfileShare;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Optional;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.function.Predicate;
import java.util.function.Supplier;

/** The module list's actions, apart from drawing: rows, option controls, profile codes and drag-to-place. */
public final class ModuleListModel {
    private final Supplier<FeaturesConfig> config;
    private final Supplier<List<Module>> modules;
    private final BiConsumer<Module, Boolean> setEnabled;
    private final Predicate<String> serverLocked;
    private final Predicate<String> worldLocked;
    private final ProfileShare profile;
    private final Consumer<String> clipboardOut;
    private final Supplier<Optional<String>> clipboardIn;
    private String status;
    private boolean sliderLive;

    public ModuleListModel(Supplier<FeaturesConfig> config, Supplier<List<Module>> modules,
                           BiConsumer<Module, Boolean> setEnabled, Predicate<String> serverLocked,
                           Predicate<String> worldLocked, ProfileShare profile, Consumer<String> clipboardOut,
                           Supplier<Optional<String>> clipboardIn) {
        this.config = config;
        this.modules = modules;
        this.setEnabled = setEnabled;
        this.serverLocked = serverLocked;
        this.worldLocked = worldLocked;
        this.profile = profile;
        this.clipboardOut = clipboardOut;
        this.clipboardIn = clipboardIn;
    }

    public Optional<String> status() {
        return Optional.ofNullable(status);
    }

    /** Without a query the category's modules; with one, matches of every category, HUD first. */
    public List<Module> shown(Module.Category category, String query) {
        String q = query == null ? "" : query.trim().toLowerCase(Locale.ROOT);
        List<Module> out = new ArrayList<>();
        if (q.isEmpty()) {
            modules.get().stream().filter(m -> m.category() == category).forEach(out::add);
            return out;
        }
        for (Module.Category c : Module.Category.values()) {
            for (Module m : modules.get()) {
                if (m.category() == c && matches(m, q)) {
                    out.add(m);
                }
            }
        }
        return out;
    }

    static boolean matches(Module m, String q) {
        if (m.name().toLowerCase(Locale.ROOT).contains(q) || m.description().toLowerCase(Locale.ROOT).contains(q)) {
            return true;
        }
        for (ModuleOption o : m.optionList()) {
            if (o.label().toLowerCase(Locale.ROOT).contains(q)
                    || o.choices().stream().anyMatch(c -> c.toLowerCase(Locale.ROOT).contains(q))) {
                return true;
            }
        }
        return false;
    }

    public boolean locked(Module m) {
        return serverLocked.test(m.id());
    }

    /** The row's description: the lock reason for a locked module. */
    public String description(Module m) {
        if (!locked(m)) {
            return m.description();
        }
        return worldLocked.test(m.id()) ? "Disabled for this world." : "Disabled by this server.";
    }

    /** A click on a row's base area: flips the module unless a server or world holds it. */
    public boolean clickRow(Module m) {
        if (locked(m)) {
            return false;
        }
        setEnabled.accept(m, !config.get().enabled(m.id()));
        return true;
    }

    public void clickSwitch(Module m, ModuleOption o) {
        boolean on = config.get().option(m, o.key()).equalsIgnoreCase("true");
        config.get().setOption(m.id(), o.key(), on ? "false" : "true");
    }

    public void clickChoice(Module m, ModuleOption o, String choice) {
        config.get().setOption(m.id(), o.key(), choice);
    }

    /** A slider press or drag at a fraction of its track: stored live, and only when the text changes. */
    public void dragSlider(Module m, ModuleOption o, double frac) {
        double f = Math.max(0, Math.min(1, frac));
        String text = o.store(o.snap(o.min() + f * (o.max() - o.min())));
        if (!text.equals(config.get().option(m, o.key()))) {
            config.get().setOptionLive(m.id(), o.key(), text);
            sliderLive = true;
        }
    }

    /** Mouse release after a slider drag (or the screen going away during one). */
    public void endSlider() {
        if (sliderLive) {
            sliderLive = false;
            config.get().persist();
        }
    }

    public void copyProfile() {
        clipboardOut.accept(profile.export());
        status = "Profile copied — HUD, modules, video and fit in one code";
    }

    public void pasteProfile() {
        ProfileShare.Result r = profile.apply(clipboardIn.get().orElse(""));
        if (r.changedAnything()) {
            clipboardOut.accept(r.previous());
            status = r.summary() + " — paste again to undo";
        } else {
            status = r.summary();
        }
    }

    /**
     * Drops a widget's ghost (framebuffer pixels): outside the window it is placed at the nearest anchor and
     * switched on; over the window nothing happens.
     */
    public boolean drop(HudModule m, float ghostX, float ghostY, float ghostW, float ghostH, float pointerX,
                        float pointerY, float[] window, int fbW, int fbH, float s) {
        if (locked(m) || (pointerX >= window[0] && pointerX < window[0] + window[2] && pointerY >= window[1]
                && pointerY < window[1] + window[3])) {
            return false;
        }
        float x = Math.max(0, Math.min(fbW - ghostW, ghostX));
        float y = Math.max(0, Math.min(fbH - ghostH, ghostY));
        HudAnchor a = HudAnchor.nearest((x + ghostW / 2) / fbW, (y + ghostH / 2) / fbH);
        WidgetPlacement now = config.get().placement(m);
        config.get().setPlacement(m.id(), a, a.offsetDpX(fbW, ghostW, x, s), a.offsetDpY(fbH, ghostH, y, s),
                now.scale);
        if (!config.get().enabled(m.id())) {
            setEnabled.accept(m, true);
        }
        status = m.name() + " placed " + a.label() + " — Edit HUD layout to fine-tune";
        return true;
    }
}
