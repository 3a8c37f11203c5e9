package dev.ostrel.client.features;

/** A widget's stored placement: anchor, offsets in HUD units and scale. */
public final class WidgetPlacement {
    public HudAnchor anchor;
    public float x;
    public float y;
    public float scale;

    public WidgetPlacement(HudAnchor anchor, float x, float y, float scale) {
        this.anchor = anchor;
        this.x = x;
        this.y = y;
        this.scale = scale;
    }

    public WidgetPlacement copy() {
        return new WidgetPlacement(anchor, x, y, scale);
    }

    @Override
    public String toString() {
        return anchor.key() + " " + x + "," + y + " x" + scale;
    }
}
