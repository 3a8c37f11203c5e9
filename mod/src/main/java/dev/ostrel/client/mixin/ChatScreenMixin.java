package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.ChatScreenHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.network.chat.ClickEvent;
import net.minecraft.network.chat.Style;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** A click on a screenshot action is handled here. */
@Mixin(targets = "net.minecraft.client.gui.screens.ChatScreen")
public abstract class ChatScreenMixin {
    @Inject(method = "handleComponentClicked", at = @At("HEAD"), cancellable = true)
    private void ostrel$handleComponentClicked(Style style, boolean insert, CallbackInfoReturnable<Boolean> cir) {
        HookGuard.run("ChatScreenMixin.handleComponentClicked", () -> {
            if (style.getClickEvent() instanceof ClickEvent.Custom custom
                    && ChatScreenHook.handleComponentClicked(custom.id().toString(), custom.payload().map(Object::toString).orElse(""))) {
                cir.setReturnValue(true);
            }
        });
    }
}
