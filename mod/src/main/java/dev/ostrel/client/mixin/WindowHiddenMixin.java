package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.WindowHiddenHook;
import org.lwjgl.glfw.GLFW;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/**
 * Creates the game window hidden and unfocused when asked to. 26.x no longer creates the GLFW window in
 * the window's constructor but in its static {@code createGlfwWindow}, which returns the handle.
 */
@Mixin(targets = "com.mojang.blaze3d.platform.Window")
public abstract class WindowHiddenMixin {
    @Inject(method = "createGlfwWindow", at = @At(value = "INVOKE", target = "Lorg/lwjgl/glfw/GLFW;glfwCreateWindow(IILjava/lang/CharSequence;JJ)J"))
    private static void ostrel$hintsBeforeCreate(CallbackInfoReturnable<Long> cir) {
        HookGuard.run("WindowHiddenMixin.hintsBeforeCreate", () -> {
            for (int hint : WindowHiddenHook.hintsBeforeCreate()) {
                GLFW.glfwWindowHint(hint, 0);
            }
        });
    }
}
