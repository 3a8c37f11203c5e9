package net.minecraft.client.renderer;

import com.mojang.blaze3d.pipeline.RenderPipeline;
import dev.ostrel.standin.game.GameInternals;

/** The stand-in's render pipelines the mod names. */
public class RenderPipelines {
    private RenderPipelines() {}

    public static final RenderPipeline GUI_TEXTURED = GameInternals.construct(RenderPipeline.class);
}
