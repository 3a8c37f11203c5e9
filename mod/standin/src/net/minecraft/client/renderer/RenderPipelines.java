package net.minecraft.client.renderer;

import com.mojang.blaze3d.pipeline.RenderPipeline;

/** The stand-in's render pipelines the mod names. */
public class RenderPipelines {
    public static final RenderPipeline GUI_TEXTURED = new RenderPipeline();
}
