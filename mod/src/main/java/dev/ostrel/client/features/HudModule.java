package dev.ostrel.client.features;

import dev.ostrel.client.platform.RenderSubmission;
import java.awt.Graphics2D;

/** A module that draws a widget on the HUD. */
public abstract class HudModule extends Module {
    protected HudModule(String id, String name, String description) {
        super(id, name, description);
    }

    @Override
    public final Category category() {
        return Category.HUD;
    }

    public abstract HudAnchor defaultAnchor();

    public float defaultOffsetX() {
        return 16;
    }

    public float defaultOffsetY() {
        return 16;
    }

    public float defaultScale() {
        return 1;
    }

    public abstract float widthDp();

    public abstract float heightDp();

    public abstract Object contentKey();

    public boolean animating() {
        return false;
    }

    public boolean visible() {
        return true;
    }

    public boolean transientWidget() {
        return false;
    }

    /** Draws the widget into a raster canvas of its pixel size (width × height) at pixel scale s. */
    public abstract void paint(Graphics2D g, float width, float height, float s);

    public void extractSprites(RenderSubmission.Canvas canvas, int x, int y) {}
}
