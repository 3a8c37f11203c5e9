package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.MouseHandlerHook;
import net.minecraft.client.input.MouseButtonInfo;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Input tracking, freecam and zoom on the mouse. */
@Mixin(targets = "net.minecraft.client.MouseHandler")
public abstract class MouseHandlerMixin {
    /** GLFW's action code of a press (a release is 0). */
    private static final int PRESS = 1;

    @Inject(method = "onButton(JLnet/minecraft/client/input/MouseButtonInfo;I)V", at = @At("HEAD"))
    private void ostrel$onButton(long window, MouseButtonInfo info, int action, CallbackInfo ci) {
        HookGuard.run("MouseHandlerMixin.onButton", () -> MouseHandlerHook.onButton(info.button(), action == PRESS));
    }

    /** The vertical offset is the wheel; freecam, then zoom, may take it while the mouse is grabbed. */
    @Inject(method = "onScroll(JDD)V", at = @At("HEAD"), cancellable = true)
    private void ostrel$onScroll(long window, double xOffset, double yOffset, CallbackInfo ci) {
        HookGuard.run("MouseHandlerMixin.onScroll", () -> {
            if (MouseHandlerHook.onScroll(((MouseHandlerAccessor) this).ostrel$isMouseGrabbed(), yOffset)) {
                ci.cancel();
            }
        });
    }

    /** Zoom scales the movement gathered since the last frame on both axes before the game uses it. */
    @Inject(method = "handleAccumulatedMovement()V", at = @At("HEAD"))
    private void ostrel$handleAccumulatedMovement(CallbackInfo ci) {
        HookGuard.run("MouseHandlerMixin.handleAccumulatedMovement", () -> {
            MouseHandlerAccessor mouse = (MouseHandlerAccessor) this;
            mouse.ostrel$setAccumulatedDX(MouseHandlerHook.handleAccumulatedMovement(mouse.ostrel$accumulatedDX()));
            mouse.ostrel$setAccumulatedDY(MouseHandlerHook.handleAccumulatedMovement(mouse.ostrel$accumulatedDY()));
        });
    }

    /** Freecam turns the camera by the gathered movement instead of the player; the movement is used up. */
    @Inject(method = "turnPlayer(D)V", at = @At("HEAD"), cancellable = true)
    private void ostrel$turnPlayer(double timeDelta, CallbackInfo ci) {
        HookGuard.run("MouseHandlerMixin.turnPlayer", () -> {
            MouseHandlerAccessor mouse = (MouseHandlerAccessor) this;
            if (MouseHandlerHook.turnPlayer(mouse.ostrel$accumulatedDX(), mouse.ostrel$accumulatedDY())) {
                mouse.ostrel$setAccumulatedDX(0);
                mouse.ostrel$setAccumulatedDY(0);
                ci.cancel();
            }
        });
    }
}
