package com.mojang.blaze3d.vertex;

import com.mojang.blaze3d.systems.CommandEncoder;
import com.mojang.blaze3d.systems.GpuDevice;
import java.util.function.BooleanSupplier;

/**
 * The stand-in's GPU buffer of staged section uploads: uploading with a command encoder (26.1's form) runs the body a test sets (through
 * {@code GameInternals}, as the buffer's constructor and its state are the game's own), by default one
 * that uploads nothing and returns true.
 */
public class UberGpuBuffer<T> {
    private BooleanSupplier upload = () -> true;

    private UberGpuBuffer() {}

    public boolean uploadStagedAllocations(GpuDevice device, CommandEncoder encoder) {
        return upload.getAsBoolean();
    }
}
