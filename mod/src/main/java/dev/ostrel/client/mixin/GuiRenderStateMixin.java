package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.GuiRenderStateHook;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.fabric.GameRenderReads;
import java.util.List;
import net.minecraft.client.gui.navigation.ScreenRectangle;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** The disjointness index of GUI strata and its frame counter. */
@Mixin(targets = "net.minecraft.client.renderer.state.gui.GuiRenderState")
public abstract class GuiRenderStateMixin {
    /**
     * The stratum search asks, per element list of a stratum, whether one of its elements intersects the
     * new element's bounds. A list the index proves disjoint answers false at once; any other list is
     * scanned by the game's own method.
     */
    @Inject(method = "hasIntersection(Lnet/minecraft/client/gui/navigation/ScreenRectangle;Ljava/util/List;)Z",
            at = @At("HEAD"), cancellable = true)
    private void ostrel$hasIntersection(ScreenRectangle bounds, List<?> elements, CallbackInfoReturnable<Boolean> cir) {
        HookGuard.run("GuiRenderStateMixin.hasIntersection", () -> {
            if (GuiRenderStateHook.provenDisjoint(this, elements, bounds.left(), bounds.top(), bounds.right(),
                    bounds.bottom(), GameRenderReads.GUI_BOUNDS)) {
                cir.setReturnValue(false);
            }
        });
    }

    @Inject(method = "reset", at = @At("HEAD"))
    private void ostrel$reset(CallbackInfo ci) {
        HookGuard.run("GuiRenderStateMixin.reset", () -> GuiRenderStateHook.reset(this));
    }
}
