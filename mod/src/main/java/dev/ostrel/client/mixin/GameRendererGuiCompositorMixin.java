package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.GameRendererGuiCompositorHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Renders a pending HUD capture into the compositor's texture. */
@Mixin(targets = "net.minecraft.client.renderer.GameRenderer")
public abstract class GameRendererGuiCompositorMixin {
    /** Just before the frame's GUI is drawn: on 26.2 the GUI renderer's render takes no arguments (26.1 passed it a fog buffer). */
    @Inject(method = "render", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/gui/render/GuiRenderer;render()V"))
    private void ostrel$beforeGuiRender(CallbackInfo ci) {
        HookGuard.run("GameRendererGuiCompositorMixin.beforeGuiRender", () -> GameRendererGuiCompositorHook.beforeGuiRender());
    }
}
