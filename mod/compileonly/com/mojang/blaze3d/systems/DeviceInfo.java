package com.mojang.blaze3d.systems;

public final class DeviceInfo {
    private DeviceInfo() {}

    public String name() {
        throw new UnsupportedOperationException("compile-only");
    }

    public DeviceType type() {
        throw new UnsupportedOperationException("compile-only");
    }

    public String backendName() {
        throw new UnsupportedOperationException("compile-only");
    }
}
