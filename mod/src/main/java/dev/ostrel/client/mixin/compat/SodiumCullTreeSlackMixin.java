package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.SodiumCullTreeSlackHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;

/** Slack in the cull tree validity test. */
@Mixin(targets = "net.caffeinemc.mods.sodium.client.render.chunk.occlusion.SectionTree", priority = 1100)
public abstract class SodiumCullTreeSlackMixin {
    @Redirect(method = "isValidFor", at = @At(value = "INVOKE", target = "Ljava/lang/Math;abs(I)I"))
    private int ostrel$abs(int d) {
        return HookGuard.call("SodiumCullTreeSlackMixin.abs", game -> SodiumCullTreeSlackHook.abs(d), () -> Math.abs(d));
    }
}
