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
    private static final String ostrel$HOOK = "LevelExtractorStatePoolMixin";

    @Inject(method = "extractEntity", at = @At("HEAD"))
    private void ostrel$extractEntityStart(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                LevelExtractorStatePoolHook.extractEntityStart();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "extractEntity", at = @At("RETURN"))
    private void ostrel$extractEntityReturn(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                LevelExtractorStatePoolHook.extractEntityReturn();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}
