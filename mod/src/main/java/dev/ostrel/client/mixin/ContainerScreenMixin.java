package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.ContainerScreenHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.client.gui.GuiGraphicsExtractor;
import net.minecraft.client.input.KeyEvent;
import net.minecraft.client.input.MouseButtonEvent;
import net.minecraft.world.inventory.ContainerInput;
import net.minecraft.world.inventory.Slot;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Inventory tidy: sort key, slot locks, progress and lock marks. */
@Mixin(targets = "net.minecraft.client.gui.screens.inventory.AbstractContainerScreen")
public abstract class ContainerScreenMixin {
    /** GLFW's modifier bit for either Alt key. */
    private static final int MOD_ALT = 0x0004;

    @Inject(method = "keyPressed(Lnet/minecraft/client/input/KeyEvent;)Z", at = @At("HEAD"), cancellable = true)
    private void ostrel$keyPressed(KeyEvent event, CallbackInfoReturnable<Boolean> cir) {
        HookGuard.run("ContainerScreenMixin.keyPressed", () -> {
            if (ContainerScreenHook.keyPressed(event.key())) {
                cir.setReturnValue(true);
            }
        });
    }

    /** The click's slot is the one under the pointer; its button and Alt come with the event. */
    @Inject(method = "mouseClicked(Lnet/minecraft/client/input/MouseButtonEvent;Z)Z", at = @At("HEAD"), cancellable = true)
    private void ostrel$mouseClicked(MouseButtonEvent event, boolean doubleClick, CallbackInfoReturnable<Boolean> cir) {
        HookGuard.run("ContainerScreenMixin.mouseClicked", () -> {
            Slot slot = ((ContainerScreenSlotInvoker) this).ostrel$getHoveredSlot(event.x(), event.y());
            boolean alt = (event.buttonInfo().modifiers() & MOD_ALT) != 0;
            if (ContainerScreenHook.mouseClicked(slot == null ? -1 : slot.index, event.button(), alt)) {
                cir.setReturnValue(true);
            }
        });
    }

    @Inject(method = "slotClicked(Lnet/minecraft/world/inventory/Slot;IILnet/minecraft/world/inventory/ContainerInput;)V",
            at = @At("HEAD"), cancellable = true)
    private void ostrel$slotClicked(Slot slot, int slotId, int button, ContainerInput input, CallbackInfo ci) {
        HookGuard.run("ContainerScreenMixin.slotClicked", () -> {
            if (ContainerScreenHook.slotClicked(slot == null ? -1 : slot.index, input == ContainerInput.QUICK_MOVE)) {
                ci.cancel();
            }
        });
    }

    @Inject(method = "removed()V", at = @At("TAIL"))
    private void ostrel$removed(CallbackInfo ci) {
        HookGuard.run("ContainerScreenMixin.removed", () -> ContainerScreenHook.removed());
    }

    @Inject(method = "extractSlots(Lnet/minecraft/client/gui/GuiGraphicsExtractor;II)V", at = @At("TAIL"))
    private void ostrel$extractSlots(GuiGraphicsExtractor graphics, int mouseX, int mouseY, CallbackInfo ci) {
        HookGuard.run("ContainerScreenMixin.extractSlots", () -> ContainerScreenHook.extractSlots(graphics));
    }
}
