package dev.ostrel.client.features.modules;

import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import java.util.List;

/** Draws a raised shield lower and out of the way. */
public final class LowShield extends Module {
    private static volatile float drop;
    private static volatile float shift;

    public LowShield() {
        super("lowshield", "Low Shield", "Blocking keeps your view clear \u2014 the shield sits out of the way.");
    }

    @Override
    protected List<ModuleOption> options() {
        return List.of(ModuleOption.choice("amount", "Amount", "low", "low", "lower", "lowest"));
    }

    @Override
    public void tick() {
        if (!enabled()) {
            drop = 0;
            shift = 0;
            return;
        }
        switch (option("amount")) {
            case "lower" -> { drop = 0.22f; shift = 0.12f; }
            case "lowest" -> { drop = 0.32f; shift = 0.18f; }
            default -> { drop = 0.12f; shift = 0.06f; }
        }
    }

    @Override
    public void onToggled(boolean on) {
        tick();
    }

    /**
     * The item translation after the game's arm transform: only while blocking, on the arm that holds
     * the blocking item; null for no change.
     */
    public static float[] offset(boolean blocking, boolean holdingArm, boolean rightArm) {
        if (!blocking || !holdingArm || drop == 0) {
            return null;
        }
        return new float[] {rightArm ? shift : -shift, -drop, 0};
    }

    public static void apply(Object poseStack) {}
}
