package dev.ostrel.client.mixin;

import net.minecraft.client.gui.screens.packs.PackSelectionModel;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Accessor;
import org.spongepowered.asm.mixin.gen.Invoker;
import java.nio.file.Path;

/** Reads the pack screen's model and folder and closes its watcher. */
@Mixin(targets = "net.minecraft.client.gui.screens.packs.PackSelectionScreen")
public interface PackSelectionScreenAccessor {
    @Accessor("model")
    PackSelectionModel ostrel$model();

    @Accessor("packDir")
    Path ostrel$packDir();

    @Invoker("closeWatcher")
    void ostrel$closeWatcher();
}
