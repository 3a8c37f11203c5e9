package com.mojang.blaze3d.systems;

/** The stand-in's graphics device: what it reports about the adapter and backend behind it. */
public interface GpuDevice {
    DeviceInfo getDeviceInfo();
}
