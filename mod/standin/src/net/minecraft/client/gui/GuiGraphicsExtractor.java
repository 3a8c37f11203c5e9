package net.minecraft.client.gui;

import com.mojang.blaze3d.pipeline.RenderPipeline;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.standin.game.GameInternals;
import dev.ostrel.standin.game.StandinClient;
import java.lang.reflect.Field;
import net.minecraft.resources.Identifier;
import org.joml.Matrix3x2f;
import org.joml.Matrix3x2fStack;

/**
 * The stand-in's GUI graphics of one frame: what is drawn goes into the frame's GUI render state (the
 * stand-in's recorded frame) at the position the current transform gives it.
 */
public class GuiGraphicsExtractor {
    private static final Field TRANSFORM;

    static {
        try {
            TRANSFORM = Matrix3x2f.class.getDeclaredField("m");
            TRANSFORM.setAccessible(true);
        } catch (NoSuchFieldException e) {
            throw new ExceptionInInitializerError(e);
        }
    }

    private final Matrix3x2fStack pose = GameInternals.construct(Matrix3x2fStack.class);
    private final RenderSubmission.Canvas state = StandinClient.guiRenderState();

    private GuiGraphicsExtractor() {}

    private float[] transform() {
        try {
            return (float[]) TRANSFORM.get(pose);
        } catch (IllegalAccessException e) {
            throw new IllegalStateException(e);
        }
    }

    private int x(int x) {
        float[] m = transform();
        return Math.round(m[0] + m[2] * x);
    }

    private int y(int y) {
        float[] m = transform();
        return Math.round(m[1] + m[3] * y);
    }

    private int width(int w) {
        return Math.round(transform()[2] * w);
    }

    private int height(int h) {
        return Math.round(transform()[3] * h);
    }

    public int guiWidth() {
        return state.width();
    }

    public int guiHeight() {
        return state.height();
    }

    public Matrix3x2fStack pose() {
        return pose;
    }

    public void fill(int x0, int y0, int x1, int y1, int color) {
        state.fill(x(x0), y(y0), width(x1 - x0), height(y1 - y0), color);
    }

    public void text(Font font, String text, int x, int y, int color, boolean shadow) {
        state.text(text, x(x), y(y), color);
    }

    public void blit(RenderPipeline pipeline, Identifier texture, int x, int y, float u, float v, int width, int height,
                     int textureWidth, int textureHeight) {
        state.blit(texture.toString(), x(x), y(y), width(width), height(height));
    }
}
