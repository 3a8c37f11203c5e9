package com.mojang.blaze3d.vertex;

import com.mojang.blaze3d.systems.CommandEncoder;
import com.mojang.blaze3d.systems.GpuDevice;
import java.util.function.BooleanSupplier;

/**
 * The stand-in's GPU buffer of staged section uploads: uploading, through either form the games name (with
 * a command encoder on 26.1, with a staging buffer's uploader on 26.2), runs the body a test sets (through
 * {@code GameInternals}, as the buffer's constructor and its state are the game's own), by default one
 * that uploads nothing and returns true.
 */
public class UberGpuBuffer<T> {
    private BooleanSupplier upload = () -> true;

    private UberGpuBuffer() {}

    public boolean uploadStagedAllocations(GpuDevice device, CommandEncoder encoder) {
        return upload.getAsBoolean();
    }

    public boolean uploadStagedAllocations(GpuDevice device, StagingBuffer.Uploader uploader) {
        return upload.getAsBoolean();
    }
}
