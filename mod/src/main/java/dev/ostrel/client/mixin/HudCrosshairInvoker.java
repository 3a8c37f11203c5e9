package dev.ostrel.client.mixin;

import net.minecraft.client.DeltaTracker;
import net.minecraft.client.gui.GuiGraphicsExtractor;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Invoker;

/** Calls the HUD's crosshair extraction. */
@Mixin(targets = "net.minecraft.client.gui.Hud")
public interface HudCrosshairInvoker {
    @Invoker("extractCrosshair")
    void ostrel$extractCrosshair(GuiGraphicsExtractor graphics, DeltaTracker deltaTracker);
}
