package dev.ostrel.client.features;

/** Where a HUD widget is anchored: a fraction of the screen on each axis. */
public enum HudAnchor {
    TOP_LEFT("top-left", 0, 0, "top left"),
    TOP_CENTER("top", 0.5f, 0, "top center"),
    TOP_RIGHT("top-right", 1, 0, "top right"),
    CENTER_LEFT("left", 0, 0.5f, "middle left"),
    CENTER("center", 0.5f, 0.5f, "center"),
    CENTER_RIGHT("right", 1, 0.5f, "middle right"),
    BOTTOM_LEFT("bottom-left", 0, 1, "bottom left"),
    BOTTOM_CENTER("bottom", 0.5f, 1, "bottom center"),
    BOTTOM_RIGHT("bottom-right", 1, 1, "bottom right");

    private final String key;
    private final float fx;
    private final float fy;
    private final String label;

    HudAnchor(String key, float fx, float fy, String label) {
        this.key = key;
        this.fx = fx;
        this.fy = fy;
        this.label = label;
    }

    public String key() {
        return key;
    }

    public String label() {
        return label;
    }

    public float fx() {
        return fx;
    }

    public float fy() {
        return fy;
    }

    /** The anchor stored under a key; unknown keys mean the top-left corner. */
    public static HudAnchor byKey(String key) {
        for (HudAnchor a : values()) {
            if (a.key.equals(key)) {
                return a;
            }
        }
        return TOP_LEFT;
    }

    private static float direction(float f) {
        return f == 1 ? -1 : 1;
    }

    public float resolveX(float screenW, float widgetW, float offsetX, float hudScale) {
        return fx * screenW - fx * widgetW + offsetX * hudScale * direction(fx);
    }

    public float resolveY(float screenH, float widgetH, float offsetY, float hudScale) {
        return fy * screenH - fy * widgetH + offsetY * hudScale * direction(fy);
    }

    public float offsetDpX(float screenW, float widgetW, float left, float hudScale) {
        return (left - (fx * screenW - fx * widgetW)) / hudScale * direction(fx);
    }

    public float offsetDpY(float screenH, float widgetH, float top, float hudScale) {
        return (top - (fy * screenH - fy * widgetH)) / hudScale * direction(fy);
    }

    /** The anchor of the screen third a widget's position (as fractions of the screen) falls in. */
    public static HudAnchor nearest(float nx, float ny) {
        int column = nx < 1f / 3 ? 0 : (nx < 2f / 3 ? 1 : 2);
        int row = ny < 1f / 3 ? 0 : (ny < 2f / 3 ? 1 : 2);
        return values()[row * 3 + column];
    }
}
