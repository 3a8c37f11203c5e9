package dev.ostrel.client.mixin;

import net.minecraft.world.inventory.Slot;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Invoker;

/** The container screen's slot under a screen position. */
@Mixin(targets = "net.minecraft.client.gui.screens.inventory.AbstractContainerScreen")
public interface ContainerScreenSlotInvoker {
    @Invoker("getHoveredSlot")
    Slot ostrel$getHoveredSlot(double x, double y);
}
