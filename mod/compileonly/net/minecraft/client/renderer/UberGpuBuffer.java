package net.minecraft.client.renderer;

public class UberGpuBuffer {
    private UberGpuBuffer() {}

    public boolean uploadStagedAllocations() {
        throw new UnsupportedOperationException("compile-only");
    }
}
