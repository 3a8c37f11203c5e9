package com.mojang.blaze3d.systems;

public interface GpuDevice {
    DeviceInfo getDeviceInfo();
}
