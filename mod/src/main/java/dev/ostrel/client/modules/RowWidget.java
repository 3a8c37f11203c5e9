package dev.ostrel.client.modules;

import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.HudText;
import java.awt.Graphics2D;

/**
 * The widget grammar: a plate, an upper-case label at 12 and a value from the value column, in one
 * row of 34 units (or two rows of 50). Texts and widths are rebuilt only when the packed inputs
 * change, and the content key is boxed only then.
 */
public abstract class RowWidget extends HudModule {
    protected String label = "";
    protected String value = "";
    protected float valueColumn = 44;
    /** Units kept clear at the right of the value for what is drawn after it. */
    protected float valueReserve;
    protected float width = 76;
    protected float height = 34;
    private long lastInputs;
    private boolean built;
    private Object key;

    protected RowWidget(String id, String name, String description) {
        super(id, name, description);
    }

    /** Everything the widget shows, packed cheaply into one number (no allocation). */
    protected abstract long inputs();

    /** Rebuilds label, value, width and height from the current inputs. */
    protected abstract void rebuild();

    protected final void sync() {
        long in = inputs();
        if (!built || in != lastInputs) {
            built = true;
            lastInputs = in;
            rebuild();
            key = in;
        }
    }

    /** Forces a rebuild at the next read (an option changed). */
    protected final void dirty() {
        built = false;
    }

    @Override
    public float widthDp() {
        sync();
        return width;
    }

    @Override
    public float heightDp() {
        sync();
        return height;
    }

    @Override
    public Object contentKey() {
        sync();
        return key;
    }

    @Override
    public float defaultScale() {
        return 1.15f;
    }

    /** The y of the main row's centre. */
    protected float rowY() {
        return height == 50 ? 17 : height / 2;
    }

    @Override
    public void paint(Graphics2D g, float w, float h, float s) {
        HudText.plate(g, w, h, s);
        HudText.LABEL.draw(g, label, 12 * s, rowY() * s, s, 0);
        float max = (width - valueColumn - 12 - valueReserve) * s;
        HudText.VALUE.draw(g, value, valueColumn * s, rowY() * s, s, Math.max(1, max));
        paintMore(g, w, h, s);
    }

    /** Draws what follows the value (columns, second rows, meters). */
    protected void paintMore(Graphics2D g, float w, float h, float s) {}

    protected static long mix(long a, long b) {
        return a * 1_000_003L ^ b;
    }

    protected long optionBits(String... keys) {
        long h = 17;
        for (String k : keys) {
            h = mix(h, option(k).hashCode());
        }
        return h;
    }
}
