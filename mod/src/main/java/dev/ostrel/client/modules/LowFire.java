package dev.ostrel.client.modules;

import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import java.util.List;

/** Draws the first-person fire overlay lower. */
public final class LowFire extends Module {
    private static volatile float drop;
    private static boolean shifted;

    public LowFire() {
        super("lowfire", "Low Fire", "Burning covers less of your view \u2014 the flames sit low.");
    }

    @Override
    protected List<ModuleOption> options() {
        return List.of(ModuleOption.choice("height", "Height", "low", "low", "lower", "lowest"));
    }

    static float dropFor(String choice) {
        return switch (choice) {
            case "lower" -> 0.4f;
            case "lowest" -> 0.55f;
            default -> 0.25f;
        };
    }

    @Override
    public void tick() {
        drop = enabled() ? dropFor(option("height")) : 0;
    }

    @Override
    public void onToggled(boolean on) {
        tick();
    }

    public static float drop() {
        return drop;
    }

    public static synchronized float beginFire() {
        shifted = drop != 0;
        return drop;
    }

    public static synchronized boolean endFire() {
        boolean s = shifted;
        shifted = false;
        return s;
    }
}
