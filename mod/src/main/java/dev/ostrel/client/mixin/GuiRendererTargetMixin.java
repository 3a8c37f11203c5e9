package dev.ostrel.client.mixin;

import com.mojang.blaze3d.pipeline.RenderTarget;
import dev.ostrel.client.hook.GuiRendererTargetHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.client.renderer.GameRenderer;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;

/** The compositor's renderer draws into the compositor's texture. */
@Mixin(targets = "net.minecraft.client.gui.render.GuiRenderer")
public abstract class GuiRendererTargetMixin {
    @Redirect(method = "draw", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/renderer/GameRenderer;mainRenderTarget()Lcom/mojang/blaze3d/pipeline/RenderTarget;"))
    private RenderTarget ostrel$mainRenderTarget(GameRenderer renderer) {
        return HookGuard.call("GuiRendererTargetMixin.mainRenderTarget", game -> GuiRendererTargetHook.mainRenderTarget(game.get()), () -> renderer.mainRenderTarget());
    }
}
