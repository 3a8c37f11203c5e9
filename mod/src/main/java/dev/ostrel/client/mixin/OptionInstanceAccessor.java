package dev.ostrel.client.mixin;

import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Accessor;

/** Writes an option's value without its validation. */
@Mixin(targets = "net.minecraft.client.OptionInstance")
public interface OptionInstanceAccessor {
    @Accessor("value")
    void ostrel$setValue(Object value);
}
