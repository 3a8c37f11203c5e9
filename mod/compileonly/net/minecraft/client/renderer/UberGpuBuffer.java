package net.minecraft.client.renderer;

public class UberGpuBuffer {
    public boolean uploadStagedAllocations() {
        throw new UnsupportedOperationException("compile-only");
    }
}
