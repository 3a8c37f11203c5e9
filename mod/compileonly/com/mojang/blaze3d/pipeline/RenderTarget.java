package com.mojang.blaze3d.pipeline;

public abstract class RenderTarget {
    private RenderTarget() {}

}
