package com.mojang.blaze3d.vertex;

import com.mojang.blaze3d.systems.CommandEncoder;
import com.mojang.blaze3d.systems.GpuDevice;

public class UberGpuBuffer<T> {
    private UberGpuBuffer() {}

    public boolean uploadStagedAllocations(GpuDevice device, CommandEncoder encoder) {
        throw new UnsupportedOperationException("compile-only");
    }
}
