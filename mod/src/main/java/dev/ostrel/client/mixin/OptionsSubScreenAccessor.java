package dev.ostrel.client.mixin;

import net.minecraft.client.gui.screens.Screen;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Accessor;

/** Reads the screen an options screen goes back to. */
@Mixin(targets = "net.minecraft.client.gui.screens.options.OptionsSubScreen")
public interface OptionsSubScreenAccessor {
    @Accessor("lastScreen")
    Screen ostrel$lastScreen();
}
