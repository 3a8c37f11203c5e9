package dev.ostrel.standin.game;

import dev.ostrel.client.mixin.CameraFreecamMixin;
import dev.ostrel.client.mixin.CameraPoseInvoker;
import dev.ostrel.client.mixin.ClientInputAccessor;
import dev.ostrel.client.mixin.ContainerScreenMixin;
import dev.ostrel.client.mixin.ContainerScreenSlotInvoker;
import dev.ostrel.client.mixin.FramerateLimitTrackerAccessor;
import dev.ostrel.client.mixin.FramerateThrottleMixin;
import dev.ostrel.client.mixin.KeyboardInputMixin;
import dev.ostrel.client.mixin.MouseHandlerAccessor;
import dev.ostrel.client.mixin.MouseHandlerMixin;
import java.util.function.BiFunction;
import net.minecraft.client.input.MouseButtonEvent;
import net.minecraft.client.input.MouseButtonInfo;
import net.minecraft.world.entity.player.Input;
import net.minecraft.world.inventory.ContainerInput;
import net.minecraft.world.inventory.Slot;
import net.minecraft.world.phys.Vec2;
import net.minecraft.world.phys.Vec3;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/**
 * The stand-in's game objects that hooks read through their accessors: each is the target as woven, an
 * object of the hook class that also carries the accessor the hook system would add, with the game's
 * fields as plain fields a test sets. Each injection is called through {@link Woven} with the arguments
 * the game's method receives.
 */
public final class WovenTargets {
    private WovenTargets() {}

    /** The mouse handler: the movement gathered since the last frame and whether the mouse is grabbed. */
    public static final class Mouse extends MouseHandlerMixin implements MouseHandlerAccessor {
        public double accumulatedDX;
        public double accumulatedDY;
        public boolean grabbed;

        @Override public double ostrel$accumulatedDX() { return accumulatedDX; }
        @Override public void ostrel$setAccumulatedDX(double value) { accumulatedDX = value; }
        @Override public double ostrel$accumulatedDY() { return accumulatedDY; }
        @Override public void ostrel$setAccumulatedDY(double value) { accumulatedDY = value; }
        @Override public boolean ostrel$isMouseGrabbed() { return grabbed; }

        /** A button press (action 1) or release (action 0). */
        public CallbackInfo onButton(int button, int modifiers, int action) {
            return inject("MouseHandlerMixin", "ostrel$onButton", 1L, new MouseButtonInfo(button, modifiers), action);
        }

        public CallbackInfo onScroll(double xOffset, double yOffset) {
            return inject("MouseHandlerMixin", "ostrel$onScroll", 1L, xOffset, yOffset);
        }

        public CallbackInfo handleAccumulatedMovement() {
            return inject("MouseHandlerMixin", "ostrel$handleAccumulatedMovement");
        }

        public CallbackInfo turnPlayer(double timeDelta) {
            return inject("MouseHandlerMixin", "ostrel$turnPlayer", timeDelta);
        }

        private CallbackInfo inject(String hook, String method, Object... args) {
            return WovenTargets.inject(this, hook, method, args);
        }
    }

    /** A container screen: the slot under a screen position comes from the test. */
    public static final class ContainerScreen extends ContainerScreenMixin implements ContainerScreenSlotInvoker {
        public BiFunction<Double, Double, Slot> slotAt = (x, y) -> null;

        @Override
        public Slot ostrel$getHoveredSlot(double x, double y) {
            return slotAt.apply(x, y);
        }

        /** A click as the game hands it to the screen; the result holds the screen's answer when the hook gave one. */
        public CallbackInfoReturnable<Boolean> mouseClicked(double x, double y, int button, int modifiers) {
            var m = Woven.injection("ContainerScreenMixin", "ostrel$mouseClicked");
            CallbackInfoReturnable<Boolean> cir = Woven.returnable(m, null);
            Woven.invoke(this, m, new MouseButtonEvent(x, y, new MouseButtonInfo(button, modifiers)), false, cir);
            return cir;
        }

        public CallbackInfo slotClicked(Slot slot, int button, ContainerInput input) {
            return inject(this, "ContainerScreenMixin", "ostrel$slotClicked", slot, slot == null ? -999 : slot.index,
                    button, input);
        }
    }

    /** The keyboard input: the key presses and move vector its tick wrote. */
    public static final class Keyboard extends KeyboardInputMixin implements ClientInputAccessor {
        public Input keyPresses = new Input(true, false, false, false, true, false, false);
        public Vec2 moveVector = new Vec2(0f, 1f);

        @Override public void ostrel$setKeyPresses(Input value) { keyPresses = value; }
        @Override public void ostrel$setMoveVector(Vec2 value) { moveVector = value; }

        /** The end of the game's tick of the key input. */
        public CallbackInfo tick() {
            return inject(this, "KeyboardInputMixin", "ostrel$tick");
        }
    }

    /** The frame-rate limit tracker: the options' limit. */
    public static final class FrameLimit extends FramerateThrottleMixin implements FramerateLimitTrackerAccessor {
        public int framerateLimit = 120;

        @Override public int ostrel$framerateLimit() { return framerateLimit; }

        /** The start of the game's limit query: cancelled with the limit to use, or left to the game. */
        public CallbackInfoReturnable<Integer> getFramerateLimitStart() {
            var m = Woven.injection("FramerateThrottleMixin", "ostrel$getFramerateLimitStart");
            CallbackInfoReturnable<Integer> cir = Woven.returnable(m, null);
            Woven.invoke(this, m, cir);
            return cir;
        }
    }

    /** The camera: where the game's alignment with the camera entity put it, and the rotation it gave it. */
    public static final class CameraPose extends CameraFreecamMixin implements CameraPoseInvoker {
        public Vec3 position = new Vec3(0, 0, 0);
        public float yRot;
        public float xRot;

        @Override public void ostrel$setPosition(Vec3 value) { position = value; }
        @Override public void ostrel$setRotation(float yaw, float pitch) { yRot = yaw; xRot = pitch; }

        /** The end of the game's alignment of the camera with its entity, which placed it at the entity's eyes. */
        public CallbackInfo alignWithEntity(Vec3 eyes, float yaw, float pitch, float partialTick) {
            position = eyes;
            yRot = yaw;
            xRot = pitch;
            return inject(this, "CameraFreecamMixin", "ostrel$alignWithEntity", partialTick);
        }
    }

    private static CallbackInfo inject(Object target, String hook, String method, Object... args) {
        var m = Woven.injection(hook, method);
        CallbackInfo ci = Woven.callback(m);
        Object[] all = java.util.Arrays.copyOf(args, args.length + 1);
        all[args.length] = ci;
        Woven.invoke(target, m, all);
        return ci;
    }
}
