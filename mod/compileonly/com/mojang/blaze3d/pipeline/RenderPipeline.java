package com.mojang.blaze3d.pipeline;

public class RenderPipeline {
    private RenderPipeline() {}

}
