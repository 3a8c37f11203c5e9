package com.mojang.blaze3d.systems;

public enum DeviceType {
    INTEGRATED, DISCRETE, OTHER
}
