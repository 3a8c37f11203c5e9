package dev.ostrel.client.ui.editor;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.HudAnchor;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.VanillaHudModule;
import dev.ostrel.client.features.WidgetPlacement;
import dev.ostrel.client.share.LayoutShare;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.function.BiConsumer;
import java.util.function.LongSupplier;
import java.util.function.Supplier;

/**
 * What the HUD editor does to the layout, apart from drawing: snapping, wheel scaling, reset, remove and
 * undo, layout codes and the status line. Positions are framebuffer pixels; {@code s} is dp to pixels.
 */
public final class HudEditorModel {
    public static final float SNAP_DP = 6;
    public static final float MARGIN_DP = 16;
    public static final long STATUS_MS = 3_500;
    public static final long REMOVED_MS = 6_000;
    public static final long BACK_MS = 2_500;

    /** A snapped axis: the position, and the guide's coordinate (NaN without a guide). */
    public record Snap(float position, float guide) {
        public boolean guided() {
            return !Float.isNaN(guide);
        }
    }

    /** Another widget along the axis: lead edge and length. */
    public record Span(float start, float length) {}

    /**
     * Snaps one axis: screen margins, the screen centre, then the other widgets' starts, ends and centres.
     * The nearest candidate strictly closer than 6 dp wins; ties go to the earlier candidate.
     */
    public static Snap snapAxis(float p, float z, float screen, List<Span> others, float s) {
        List<float[]> c = new ArrayList<>();
        float m = MARGIN_DP * s;
        c.add(new float[] {m, m});
        c.add(new float[] {screen - z - m, screen - m});
        c.add(new float[] {(screen - z) / 2, screen / 2});
        for (Span o : others) {
            c.add(new float[] {o.start(), o.start()});
            c.add(new float[] {o.start() + o.length() - z, o.start() + o.length()});
            c.add(new float[] {o.start() + (o.length() - z) / 2, o.start() + o.length() / 2});
        }
        float best = SNAP_DP * s;
        float[] win = null;
        for (float[] k : c) {
            float d = Math.abs(p - k[0]);
            if (d < best) {
                best = d;
                win = k;
            }
        }
        return win == null ? new Snap(p, Float.NaN) : new Snap(win[0], win[1]);
    }

    /** One wheel step is 0.05; clamped to 0.5..3 and pulled to exactly 1 within 0.03. */
    public static float wheelScale(float scale, double notches) {
        float v = (float) Math.max(0.5, Math.min(3.0, scale + notches * 0.05));
        // a little slack so that 0.97 stored as a float still counts as within 0.03
        return Math.abs(v - 1f) <= 0.03f + 1e-5f ? 1f : v;
    }

    private final Supplier<FeaturesConfig> config;
    private final Supplier<List<HudModule>> modules;
    private final BiConsumer<HudModule, Boolean> setEnabled;
    private final LayoutShare layout;
    private final LongSupplier clock;
    private final List<String> undo = new ArrayList<>();
    private String status;
    private long statusUntil;

    public HudEditorModel(Supplier<FeaturesConfig> config, Supplier<List<HudModule>> modules,
                          BiConsumer<HudModule, Boolean> setEnabled, LongSupplier clock) {
        this.config = config;
        this.modules = modules;
        this.setEnabled = setEnabled;
        this.layout = new LayoutShare(config, modules);
        this.clock = clock;
    }

    private Optional<HudModule> byId(String id) {
        return modules.get().stream().filter(m -> m.id().equals(id)).findFirst();
    }

    /** The status line, or empty once it expired (an expired status also forgets the undo list). */
    public Optional<String> status() {
        if (status != null && clock.getAsLong() >= statusUntil) {
            status = null;
            undo.clear();
        }
        return Optional.ofNullable(status);
    }

    public List<String> undoList() {
        status();
        return List.copyOf(undo);
    }

    private void show(String text, long ms, boolean keepUndo) {
        if (!keepUndo) {
            undo.clear();
        }
        status = text;
        statusUntil = clock.getAsLong() + ms;
    }

    /** The placement a drag ends with: the anchor nearest the widget's centre and its offsets at the HUD scale. */
    public static WidgetPlacement placeAt(float left, float top, float w, float h, float screenW, float screenH,
                                          float hudScale, float scale) {
        HudAnchor a = HudAnchor.nearest((left + w / 2) / screenW, (top + h / 2) / screenH);
        return new WidgetPlacement(a, a.offsetDpX(screenW, w, left, hudScale), a.offsetDpY(screenH, h, top, hudScale),
                scale);
    }

    public void commit(String id, WidgetPlacement p) {
        config.get().setPlacement(id, p.anchor, p.x, p.y, p.scale);
    }

    /** Wheel over a widget: the new scale is stored at once. */
    public void wheel(String id, double notches) {
        byId(id).ifPresent(m -> {
            WidgetPlacement p = config.get().placement(m);
            config.get().setPlacement(id, p.anchor, p.x, p.y, wheelScale(p.scale, notches));
        });
    }

    /** Double click: the game's own elements go back to the game's position, others to their default scale. */
    public void reset(String id) {
        byId(id).ifPresent(m -> {
            if (m instanceof VanillaHudModule) {
                config.get().clearPlacement(id);
            } else {
                WidgetPlacement p = config.get().placement(m);
                config.get().setPlacement(id, p.anchor, p.x, p.y, m.defaultScale());
            }
        });
    }

    public void remove(String id) {
        Optional<HudModule> m = byId(id);
        if (m.isEmpty()) {
            return;
        }
        status();
        List<String> keep = new ArrayList<>(undo);
        setEnabled.accept(m.get(), false);
        keep.add(id);
        show(keep.size() == 1 ? m.get().name() + " removed" : keep.size() + " widgets removed", REMOVED_MS, false);
        undo.addAll(keep);
    }

    public void undo() {
        List<String> back = undoList();
        if (back.isEmpty()) {
            return;
        }
        for (String id : back) {
            byId(id).ifPresent(m -> setEnabled.accept(m, true));
        }
        String name = byId(back.get(0)).map(HudModule::name).orElse(back.get(0));
        show(back.size() == 1 ? name + " is back" : back.size() + " widgets are back", BACK_MS, false);
    }

    public String copyLayout() {
        show("Layout code copied — send it to a friend", STATUS_MS, false);
        return layout.export();
    }

    public void paste(String clipboard) {
        int n = layout.apply(clipboard);
        show(n > 0 ? "Layout applied (" + n + " widgets)" : n == 0 ? "Valid code, but no widgets this build knows"
                : LayoutShare.NO_CODE, STATUS_MS, false);
    }
}
