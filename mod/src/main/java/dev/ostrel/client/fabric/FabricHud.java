package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.HudLayers;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.RenderSubmission;
import java.util.List;
import java.util.function.UnaryOperator;
import net.fabricmc.fabric.api.client.rendering.v1.hud.HudElement;
import net.fabricmc.fabric.api.client.rendering.v1.hud.HudElementRegistry;
import net.minecraft.client.DeltaTracker;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.GuiGraphicsExtractor;
import net.minecraft.client.renderer.RenderPipelines;
import net.minecraft.resources.Identifier;
import org.joml.Matrix3x2fStack;

/**
 * HUD layers as elements of the event API's HUD element registry: each frame the game hands every
 * element its GUI graphics and delta tracker, and the layer draws through a canvas over those graphics.
 * A layer the registry refuses, or a member missing in this game, leaves that layer off with one line. The
 * game's own elements are not replaced.
 */
final class FabricHud implements HudLayers, PartlyBound {
    private final LogPort log;

    FabricHud(LogPort log) {
        this.log = log;
    }

    @Override
    public void addLast(String layerId, HudLayer layer) {
        PortBinding.register("the HUD layer " + layerId,
                () -> HudElementRegistry.addLast(Identifier.parse(layerId), element(layer)), log);
    }

    /**
     * Replacing an element is not bound on this game, so this answers false as the detached platform does:
     * a feature that would wrap one of the game's elements keeps to its own layer or stays off.
     */
    @Override
    public boolean wrap(String elementId, UnaryOperator<HudLayer> wrapper) {
        return false;
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("HUD layers: replacing the game's HUD elements");
    }

    private static HudElement element(HudLayer layer) {
        return (graphics, delta) -> layer.render(new GuiCanvas(graphics, delta),
                delta.getGameTimeDeltaPartialTick(false));
    }

    /** The mod's canvas over one frame's GUI graphics (GUI units; textures by their registered id). */
    static final class GuiCanvas implements RenderSubmission.Canvas {
        final GuiGraphicsExtractor graphics;
        final DeltaTracker delta;

        GuiCanvas(GuiGraphicsExtractor graphics, DeltaTracker delta) {
            this.graphics = graphics;
            this.delta = delta;
        }

        @Override
        public int width() {
            return graphics.guiWidth();
        }

        @Override
        public int height() {
            return graphics.guiHeight();
        }

        @Override
        public void blit(String textureId, int x, int y, int width, int height) {
            graphics.blit(RenderPipelines.GUI_TEXTURED, Identifier.parse(textureId), x, y, 0, 0, width, height, width,
                    height);
        }

        @Override
        public void fill(int x, int y, int width, int height, int argb) {
            graphics.fill(x, y, x + width, y + height, argb);
        }

        @Override
        public void text(String text, int x, int y, int argb) {
            graphics.text(Minecraft.getInstance().font, text, x, y, argb, false);
        }

        @Override
        public void pushTransform(float tx, float ty, float scale) {
            Matrix3x2fStack pose = graphics.pose();
            pose.pushMatrix();
            pose.translate(tx, ty);
            pose.scale(scale, scale);
        }

        @Override
        public void popTransform() {
            graphics.pose().popMatrix();
        }
    }
}
