package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.WindowHiddenHook;
import org.lwjgl.glfw.GLFW;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Creates the game window hidden and unfocused when asked to. */
@Mixin(targets = "com.mojang.blaze3d.platform.Window")
public abstract class WindowHiddenMixin {
    @Inject(method = "<init>", at = @At(value = "INVOKE", target = "Lorg/lwjgl/glfw/GLFW;glfwCreateWindow(IILjava/lang/CharSequence;JJ)J"))
    private void ostrel$hintsBeforeCreate(CallbackInfo ci) {
        HookGuard.run("WindowHiddenMixin.hintsBeforeCreate", () -> {
            for (int hint : WindowHiddenHook.hintsBeforeCreate()) {
                GLFW.glfwWindowHint(hint, 0);
            }
        });
    }
}
