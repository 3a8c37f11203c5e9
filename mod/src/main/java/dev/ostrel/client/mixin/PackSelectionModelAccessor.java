package dev.ostrel.client.mixin;

import net.minecraft.server.packs.repository.PackRepository;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Accessor;
import java.util.function.Consumer;

/** Reads the pack selection model's repository and output. */
@Mixin(targets = "net.minecraft.client.gui.screens.packs.PackSelectionModel")
public interface PackSelectionModelAccessor {
    @Accessor("repository")
    PackRepository ostrel$repository();

    @Accessor("output")
    Consumer<PackRepository> ostrel$output();
}
