package dev.ostrel.client.modules;

import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.platform.OptionStore;
import dev.ostrel.client.platform.Platform;
import java.util.List;

/** Fullbright: a boosted gamma that never reaches the game's options file. */
public final class Fullbright extends Module {
    private static volatile Fullbright instance;
    private static double remembered = Double.NaN;
    private static double setAside = Double.NaN;

    public Fullbright() {
        super("fullbright", "Fullbright", "See in the dark.");
        instance = this;
    }

    @Override
    protected List<ModuleOption> options() {
        return List.of(ModuleOption.slider("level", "Strength", 8, 2, 16, 1, "\u00d7"));
    }

    /** The strength; words stored by earlier versions read soft 3, bright 8, max 16. */
    double strength() {
        return switch (option("level")) {
            case "soft" -> 3;
            case "bright" -> 8;
            case "max" -> 16;
            default -> floatOption("level");
        };
    }

    @Override
    public void tick() {
        apply(enabled());
    }

    @Override
    public void onToggled(boolean on) {
        apply(on && enabled());
    }

    private synchronized void apply(boolean on) {
        OptionStore o = Platform.get().options();
        if (on) {
            double gamma = o.number(OptionStore.GAMMA, 1);
            if (Double.isNaN(remembered)) {
                remembered = Math.min(1, gamma);
            }
            double s = strength();
            if (gamma != s) {
                o.setNumber(OptionStore.GAMMA, s);
            }
        } else if (!Double.isNaN(remembered)) {
            o.setNumber(OptionStore.GAMMA, remembered);
            remembered = Double.NaN;
        }
    }

    /** Around every save of the game's options: the boosted gamma is swapped for the remembered one. */
    public static synchronized void beforeOptionsSave() {
        OptionStore o = Platform.get().options();
        double gamma = o.number(OptionStore.GAMMA, 1);
        if (gamma > 1) {
            setAside = gamma;
            o.setNumber(OptionStore.GAMMA, Double.isNaN(remembered) ? 1 : remembered);
        }
    }

    public static synchronized void afterOptionsSave() {
        if (!Double.isNaN(setAside)) {
            Platform.get().options().setNumber(OptionStore.GAMMA, setAside);
            setAside = Double.NaN;
        }
    }

    static synchronized void reset() {
        remembered = Double.NaN;
        setAside = Double.NaN;
    }
}
