package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.ContainerScreenHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.client.gui.GuiGraphicsExtractor;
import net.minecraft.client.input.KeyEvent;
import net.minecraft.world.inventory.ClickType;
import net.minecraft.world.inventory.Slot;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Inventory tidy: sort key, slot locks, progress and lock marks. */
@Mixin(targets = "net.minecraft.client.gui.screens.inventory.AbstractContainerScreen")
public abstract class ContainerScreenMixin {
    @Inject(method = "keyPressed", at = @At("HEAD"), cancellable = true)
    private void ostrel$keyPressed(KeyEvent event, CallbackInfoReturnable<Boolean> cir) {
        HookGuard.run("ContainerScreenMixin.keyPressed", () -> {
            if (ContainerScreenHook.keyPressed(event.key())) {
                cir.setReturnValue(true);
            }
        });
    }

    @Inject(method = "mouseClicked", at = @At("HEAD"), cancellable = true)
    private void ostrel$mouseClicked(CallbackInfoReturnable<Boolean> cir) {
        HookGuard.unported("ContainerScreenMixin.mouseClicked");
    }

    @Inject(method = "slotClicked", at = @At("HEAD"), cancellable = true)
    private void ostrel$slotClicked(Slot slot, int slotId, int button, ClickType type, CallbackInfo ci) {
        HookGuard.run("ContainerScreenMixin.slotClicked", () -> {
            if (ContainerScreenHook.slotClicked(slot == null ? -1 : slot.index, type == ClickType.QUICK_MOVE)) {
                ci.cancel();
            }
        });
    }

    @Inject(method = "containerTick", at = @At("TAIL"))
    private void ostrel$containerTick(CallbackInfo ci) {
        HookGuard.run("ContainerScreenMixin.containerTick", () -> ContainerScreenHook.containerTick());
    }

    @Inject(method = "removed", at = @At("TAIL"))
    private void ostrel$removed(CallbackInfo ci) {
        HookGuard.run("ContainerScreenMixin.removed", () -> ContainerScreenHook.removed());
    }

    @Inject(method = "extractSlots", at = @At("TAIL"))
    private void ostrel$extractSlots(GuiGraphicsExtractor graphics, CallbackInfo ci) {
        HookGuard.run("ContainerScreenMixin.extractSlots", () -> ContainerScreenHook.extractSlots(graphics));
    }
}
