package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.SodiumChunkCloneCacheHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.Constant;
import org.spongepowered.asm.mixin.injection.ModifyConstant;

/** A larger clone cache when the switch is on. */
@Mixin(targets = "net.caffeinemc.mods.sodium.client.world.cloned.ClonedChunkSectionCache", priority = 1100)
public abstract class SodiumChunkCloneCacheMixin {
    @ModifyConstant(method = "acquire", constant = @Constant(intValue = 512))
    private int ostrel$cacheSize(int original) {
        return HookGuard.value("SodiumChunkCloneCacheMixin.cacheSize", original, () -> SodiumChunkCloneCacheHook.cacheSize(original));
    }
}
