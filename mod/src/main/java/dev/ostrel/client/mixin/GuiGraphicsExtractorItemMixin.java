package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import net.minecraft.client.renderer.item.ItemModelResolver;
import net.minecraft.client.renderer.item.ItemStackRenderState;
import net.minecraft.world.entity.ItemOwner;
import net.minecraft.world.item.ItemDisplayContext;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.Level;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;

/** Per-tick cache of resolved item models for GUI items. */
@Mixin(targets = "net.minecraft.client.gui.GuiGraphicsExtractor")
public abstract class GuiGraphicsExtractorItemMixin {
    @Redirect(method = "item", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/renderer/item/ItemModelResolver;updateForTopItem(Lnet/minecraft/client/renderer/item/ItemStackRenderState;Lnet/minecraft/world/item/ItemStack;Lnet/minecraft/world/item/ItemDisplayContext;Lnet/minecraft/world/level/Level;Lnet/minecraft/world/entity/ItemOwner;I)V"))
    private void ostrel$updateForTopItem(ItemModelResolver resolver, ItemStackRenderState state, ItemStack stack, ItemDisplayContext context, Level level, ItemOwner owner, int seed) {
        HookGuard.unported("GuiGraphicsExtractorItemMixin.updateForTopItem");
        resolver.updateForTopItem(state, stack, context, level, owner, seed);
    }
}
