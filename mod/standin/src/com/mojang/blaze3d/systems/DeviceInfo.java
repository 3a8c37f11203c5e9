package com.mojang.blaze3d.systems;

/** What the stand-in's device reports: the adapter's name and kind and the backend's name. */
public final class DeviceInfo {
    private final String name;
    private final DeviceType type;
    private final String backendName;

    private DeviceInfo(String name, DeviceType type, String backendName) {
        this.name = name;
        this.type = type;
        this.backendName = backendName;
    }

    public String name() {
        return name;
    }

    public DeviceType type() {
        return type;
    }

    public String backendName() {
        return backendName;
    }
}
