package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.LevelExtractorStatePoolHook;
import net.minecraft.client.renderer.entity.state.EntityRenderState;
import net.minecraft.world.entity.Entity;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/**
 * Arms the render-state pool for the extracting thread while an entity is extracted. The extraction
 * returns the entity's state, so the callbacks are the returnable kind.
 */
@Mixin(targets = "net.minecraft.client.renderer.extract.LevelExtractor")
public abstract class LevelExtractorStatePoolMixin {
    @Inject(method = "extractEntity(Lnet/minecraft/world/entity/Entity;F)Lnet/minecraft/client/renderer/entity/state/EntityRenderState;", at = @At("HEAD"))
    private void ostrel$extractEntityStart(CallbackInfoReturnable<?> cir) {
        HookGuard.run("LevelExtractorStatePoolMixin.extractEntityStart", () -> LevelExtractorStatePoolHook.extractEntityStart());
    }

    @Inject(method = "extractEntity(Lnet/minecraft/world/entity/Entity;F)Lnet/minecraft/client/renderer/entity/state/EntityRenderState;", at = @At("RETURN"))
    private void ostrel$extractEntityReturn(Entity entity, float partialTick, CallbackInfoReturnable<EntityRenderState> cir) {
        HookGuard.run("LevelExtractorStatePoolMixin.extractEntityReturn",
                () -> LevelExtractorStatePoolHook.extractEntityReturn(entity, partialTick, cir.getReturnValue()));
    }
}
