package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.LevelExtractorStatePoolHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Arms the render-state pool for the extracting thread while an entity is extracted. */
@Mixin(targets = "net.minecraft.client.renderer.LevelExtractor")
public abstract class LevelExtractorStatePoolMixin {
    @Inject(method = "extractEntity", at = @At("HEAD"))
    private void ostrel$extractEntityStart(CallbackInfo ci) {
        HookGuard.run("LevelExtractorStatePoolMixin.extractEntityStart", () -> LevelExtractorStatePoolHook.extractEntityStart());
    }

    @Inject(method = "extractEntity", at = @At("RETURN"))
    private void ostrel$extractEntityReturn(CallbackInfo ci) {
        HookGuard.run("LevelExtractorStatePoolMixin.extractEntityReturn", () -> LevelExtractorStatePoolHook.extractEntityReturn());
    }
}
