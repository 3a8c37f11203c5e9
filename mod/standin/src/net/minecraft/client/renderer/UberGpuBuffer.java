package net.minecraft.client.renderer;

import java.util.function.BooleanSupplier;

/**
 * The stand-in's GPU buffer of staged section uploads: uploading runs the body a test sets (through
 * {@code GameInternals}, as the buffer's constructor and its state are the game's own), by default one
 * that uploads nothing and reports success.
 */
public class UberGpuBuffer {
    private BooleanSupplier upload = () -> true;

    private UberGpuBuffer() {}

    public boolean uploadStagedAllocations() {
        return upload.getAsBoolean();
    }
}
