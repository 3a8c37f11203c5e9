package dev.ostrel.client.mixin;

import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Invoker;

/** Calls the window's mode change. */
@Mixin(targets = "com.mojang.blaze3d.platform.Window")
public interface WindowInvoker {
    @Invoker("setMode")
    void ostrel$setMode();
}
