package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.HudLayers;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.RenderSubmission;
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
 * A layer the registry refuses, or a member missing in this game, leaves that layer off with one line.
 */
final class FabricHud implements HudLayers {
    private final LogPort log;

    FabricHud(LogPort log) {
        this.log = log;
    }

    @Override
    public void addLast(String layerId, HudLayer layer) {
        PortBinding.register("the HUD layer " + layerId,
                () -> HudElementRegistry.addLast(Identifier.parse(layerId), element(layer)), log);
    }

    /** False when the registry holds no such element (another mod's that is not loaded) or refuses it. */
    @Override
    public boolean wrap(String elementId, UnaryOperator<HudLayer> wrapper) {
        try {
            HudElementRegistry.replaceElement(Identifier.parse(elementId),
                    original -> element(wrapper.apply(layer(original))));
            return true;
        } catch (RuntimeException e) {
            return false;
        } catch (LinkageError e) {
            log.log("ostrel", LogPort.Level.WARN, "Ostrel: the HUD element " + elementId + " is not replaced on this game: "
                    + e, null);
            return false;
        }
    }

    private static HudElement element(HudLayer layer) {
        return (graphics, delta) -> layer.render(new GuiCanvas(graphics, delta),
                delta.getGameTimeDeltaPartialTick(false));
    }

    /** The element the layer replaces, drawn on the graphics of the canvas it is handed. */
    private static HudLayer layer(HudElement element) {
        return (canvas, partialTick) -> {
            if (canvas instanceof GuiCanvas gui) {
                element.extractRenderState(gui.graphics, gui.delta);
            }
        };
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
