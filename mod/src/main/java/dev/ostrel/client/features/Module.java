package dev.ostrel.client.features;

import java.util.List;
import java.util.Locale;

/** An optional behaviour of the mod that the player can switch on and off. */
public abstract class Module {
    public enum Category { HUD, GAMEPLAY }

    private final String id;
    private final String name;
    private final String description;
    private List<ModuleOption> optionList;

    protected Module(String id, String name, String description) {
        this.id = id;
        this.name = name;
        this.description = description;
    }

    public final String id() {
        return id;
    }

    public final String name() {
        return name;
    }

    public final String description() {
        return description;
    }

    public Category category() {
        return Category.GAMEPLAY;
    }

    protected List<ModuleOption> options() {
        return List.of();
    }

    public final List<ModuleOption> optionList() {
        if (optionList == null) {
            optionList = List.copyOf(options());
        }
        return optionList;
    }

    public ModuleOption findOption(String key) {
        for (ModuleOption o : optionList()) {
            if (o.key().equals(key)) {
                return o;
            }
        }
        return null;
    }

    /** On in features.json and not held off by the server. */
    public boolean enabled() {
        return FeaturesConfig.get().enabled(id) && !serverLocked(id);
    }

    /** Whether a server policy, a per-server rule or the world's lock file holds the module off. */
    public static boolean serverLocked(String id) {
        return ServerPolicy.disabled(id) || ServerRules.blocked(id) || ServerRules.suppressed(id)
                || WorldLocks.blocked(id);
    }

    public String option(String key) {
        return FeaturesConfig.get().option(this, key);
    }

    public boolean boolOption(String key) {
        return option(key).toLowerCase(Locale.ROOT).equals("true");
    }

    public double floatOption(String key) {
        ModuleOption o = findOption(key);
        return o == null ? 0 : o.parse(option(key));
    }

    /** Called every client tick while a world and a player exist, enabled or not. */
    public void tick() {}

    /** Called after the player switched the module. */
    public void onToggled(boolean on) {}
}
