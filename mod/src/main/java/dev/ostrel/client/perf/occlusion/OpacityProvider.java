package dev.ostrel.client.perf.occlusion;

/** Whether a block is an opaque full cube; failures and unloaded blocks answer false. */
public interface OpacityProvider {
    boolean isOpaqueFullCube(int x, int y, int z);
}
