package dev.ostrel.client.modules;

import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.Platform;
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

    /**
     * After the game's item-arm transform for the arm being drawn ({@code rightArm}): while blocking
     * with the item that arm holds (the main arm holds the main hand), moves the item by the offset.
     */
    public static void applyTo(Object pose, boolean rightArm) {
        ClientState state = Platform.get().state();
        String hand = state.blockingHand();
        if (hand == null) {
            return;
        }
        boolean mainArmIsRight = state.rightHanded();
        boolean holding = hand.equals("main") ? rightArm == mainArmIsRight : rightArm != mainArmIsRight;
        float[] o = offset(true, holding, rightArm);
        if (o != null) {
            state.translatePose(pose, o[0], o[1], o[2]);
        }
    }
}
