package dev.ostrel.standin.game;

import dev.ostrel.client.hook.FirstPersonHandsRendererHook;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.ItemInHandRendererHook;
import java.util.Set;

/**
 * The stand-in's render passes: each does what the game's own method does and reaches the mod's hook
 * bodies at the same points, with the same arguments, inside {@link HookGuard}, when that hook was woven.
 */
public final class StandinRender {
    private StandinRender() {}

    /** A pose of the stand-in's pose stack: the translation of what is drawn next. */
    public static final class Pose {
        public float x;
        public float y;
        public float z;

        void translate(float dx, float dy, float dz) {
            x += dx;
            y += dy;
            z += dz;
        }

        public float[] translation() {
            return new float[] {x, y, z};
        }
    }

    /**
     * The first-person item arm transform for one arm: the game's translation (0.56 to the arm's side,
     * 0.52 down, 0.72 forward, lowered by the equip progress), then the hook at its return. Returns the
     * pose the item is drawn with.
     */
    public static Pose firstPersonItem(Set<String> woven, boolean rightArm, float equipProgress) {
        Pose pose = new Pose();
        pose.translate(rightArm ? 0.56f : -0.56f, -0.52f + equipProgress * -0.6f, -0.72f);
        if (woven.contains("ItemInHandRendererMixin")) {
            HookGuard.run("ItemInHandRendererMixin", () -> ItemInHandRendererHook.applyItemArmTransform(pose, rightArm));
        } else if (woven.contains("FirstPersonHandsRendererMixin")) {
            HookGuard.run("FirstPersonHandsRendererMixin",
                    () -> FirstPersonHandsRendererHook.applyItemArmTransform(pose, rightArm));
        }
        return pose;
    }
}
