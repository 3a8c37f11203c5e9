package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.TntRendererHook;
import net.minecraft.client.renderer.entity.state.TntRenderState;
import net.minecraft.network.chat.Component;
import net.minecraft.world.entity.EntityAttachment;
import net.minecraft.world.entity.item.PrimedTnt;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** The fuse countdown as the name tag, where the entity's name tag sits. */
@Mixin(targets = "net.minecraft.client.renderer.entity.TntRenderer")
public abstract class TntRendererMixin {
    @Inject(method = "extractRenderState(Lnet/minecraft/world/entity/item/PrimedTnt;"
            + "Lnet/minecraft/client/renderer/entity/state/TntRenderState;F)V", at = @At("TAIL"))
    private void ostrel$extractRenderState(PrimedTnt tnt, TntRenderState state, float partialTick, CallbackInfo ci) {
        HookGuard.run("TntRendererMixin.extractRenderState", () -> TntRendererHook.extractRenderState(tnt.getFuse())
                .ifPresent(label -> {
                    state.nameTag = Component.literal(label);
                    state.nameTagAttachment = tnt.getAttachments().getNullable(EntityAttachment.NAME_TAG, 0,
                            tnt.getYRot(partialTick));
                }));
    }
}
