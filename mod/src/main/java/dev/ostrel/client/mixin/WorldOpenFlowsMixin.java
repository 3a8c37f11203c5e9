package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.WorldOpenFlowsHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Stamps the start of a singleplayer join. */
@Mixin(targets = "net.minecraft.client.gui.screens.worldselection.WorldOpenFlows")
public abstract class WorldOpenFlowsMixin {
    @Inject(method = {"openWorld", "createFreshLevel"}, at = @At("HEAD"))
    private void ostrel$openWorld(CallbackInfo ci) {
        HookGuard.run("WorldOpenFlowsMixin.openWorld", () -> WorldOpenFlowsHook.openWorld());
    }
}
