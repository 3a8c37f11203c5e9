package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.GuiRenderStateHook;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.fabric.GameRenderReads;
import java.util.List;
import net.minecraft.client.gui.navigation.ScreenRectangle;
import net.minecraft.client.renderer.state.gui.GuiRenderState;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.Redirect;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** The disjointness index of GUI strata and its frame counter. */
@Mixin(targets = "net.minecraft.client.renderer.state.gui.GuiRenderState")
public abstract class GuiRenderStateMixin {
    @Redirect(method = "navigateToAboveHighestElementWithIntersectingBounds", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/renderer/state/gui/GuiRenderState;hasIntersection(Lnet/minecraft/client/renderer/state/gui/GuiRenderState$Node;Lnet/minecraft/client/gui/navigation/ScreenRectangle;)Z"))
    private boolean ostrel$hasIntersection(GuiRenderState self, GuiRenderState.Node node, ScreenRectangle bounds) {
        return HookGuard.call("GuiRenderStateMixin.hasIntersection", game -> {
            List<?> elements = GameRenderReads.guiElements(node);
            return elements == GameRenderReads.UNREADABLE ? game.get()
                    : GuiRenderStateHook.hasIntersection(self, elements, bounds.left(), bounds.top(), bounds.right(),
                            bounds.bottom(), GameRenderReads.GUI_BOUNDS);
        }, () -> self.hasIntersection(node, bounds));
    }

    @Inject(method = "reset", at = @At("HEAD"))
    private void ostrel$reset(CallbackInfo ci) {
        HookGuard.run("GuiRenderStateMixin.reset", () -> GuiRenderStateHook.reset(this));
    }
}
