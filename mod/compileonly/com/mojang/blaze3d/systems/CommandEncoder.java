package com.mojang.blaze3d.systems;

public interface CommandEncoder {
}
