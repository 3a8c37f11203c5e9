package dev.ostrel.client.ui;

import dev.ostrel.client.features.Module;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.slate.Beam;
import dev.ostrel.client.slate.Chrome;
import dev.ostrel.client.slate.Drawn;
import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.Motion;
import dev.ostrel.client.slate.SlateWindow;
import dev.ostrel.client.slate.Typeface;
import java.awt.Font;
import java.awt.Graphics2D;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Optional;

/**
 * The mod's menu inside the game: a floating window with the sidebar (module categories, cosmetic slots,
 * emote categories and links), the search field, and the module list, wardrobe or emote list.
 */
public final class OstrelScreen extends SlateWindow implements Drawn {
    public enum Section { COSMETICS, EMOTES, MODS }

    public enum Link { PACKS, VIDEO }

    /** A place in the screen to come back to. */
    public record Spot(Section section, String slot, Module.Category category, String emoteCategory, String query) {}

    public static final String[] SLOTS = {"head", "back", "waist", "feet", "companion"};
    public static final long STATUS_MS = 3_500;
    static final float MIN_SIDEBAR_K = 0.72f;

    /** What the screen reads and where its links and buttons lead. */
    public interface Host {
        ModuleListModel modules();

        List<Module> allModules();

        WardrobeModel wardrobe();

        WardrobeModel.Wardrobe pieces();

        WardrobeModel.EmoteList emotes();

        /** The local player's name; empty without a world. */
        Optional<String> playerName();

        long nowMs();

        void openHudEditor(OstrelScreen parent);

        void openPacks(Spot back);

        void openVideo(Spot back);

        /** Back to the HUD editor at its spot (a screen opened from a widget's settings). */
        void backToEditor(Object editorSpot);

        void close();
    }

    /** A sidebar entry: exactly one of slot, category, emote category or link. */
    record Item(String label, String slot, Module.Category category, String emoteCategory, Link link,
                Motion.Tween hover, Motion.Tween active, float[] rect) {}

    record Label(String text, float top) {}

    private final Host host;
    private Section section = Section.MODS;
    private String slot = "head";
    private Module.Category category = Module.Category.HUD;
    private String emoteCategory = "dance";
    private String status;
    private long statusUntil;
    private Object editorSpot;
    private final List<Item> items = new ArrayList<>();
    private final List<Label> labels = new ArrayList<>();
    private final List<String> slotOrder = new ArrayList<>();
    private float sidebarK = 1;
    private float[] side = new float[4];
    private float[] edit = new float[4];
    private float[] search = new float[4];
    private float[] list = new float[4];
    private final Motion.Tween sideAlpha = new Motion.Tween(1);
    private final Motion.Tween beam = new Motion.Tween(0);
    private boolean closed;
    private double beamSeconds;
    /** What the last painted frame offers to clicks in the list area: a rectangle and its action. */
    private record Target(String key, float[] rect, Runnable action) {}
    private final List<Target> targets = new ArrayList<>();
    /** Slider tracks of the last frame: module, option, hit area, track x and width. */
    private final List<Slider> sliders = new ArrayList<>();
    private Slider sliding;
    /** A slider of the last frame: its key ("fps:scale", "halo_ring:hue:0"), hit area, track and what it sets. */
    private record Slider(String key, float[] hit, float trackX, float trackW,
                          java.util.function.DoubleConsumer apply) {}
    private final java.util.Set<String> pinned = new java.util.HashSet<>();
    private float scroll;
    private float maxScroll;
    /** HUD widget rows of the last frame, for drag-to-place. */
    private final List<Object[]> widgetRows = new ArrayList<>();
    private dev.ostrel.client.features.HudModule pressed;
    private float pressX;
    private float pressY;
    private float[] ghost;

    /** Preview ids: wardrobe rows count down from here, emote rows from the next, the stage is the last. */
    public static final int PREVIEW_ROWS = -1_000_000, PREVIEW_EMOTES = -1_000_200, PREVIEW_STAGE = -1_000_300;
    /** The preview avatar stands normalised: scale 1, a standing bounding box 1.8 blocks high. */
    static final float BODY_CENTRE = 1.8f / 2 + 0.0625f;
    static final float SPIN_PER_TICK = 1.8f, TURN_PER_TICK = 1.1f, DRAG_YAW_PER_PIXEL = 2.2f;
    static final int TICKS_BEFORE_TURNING = 40;
    private static final dev.ostrel.client.base.OstrelLog LOG = new dev.ostrel.client.base.OstrelLog("ostrel");

    /** Row numbers of previews that do not spin: the large one (turned by drags) and the emote rows. */
    private static final int STAGE = -1, FIXED_YAW = -2;

    /** A preview of the last painted frame: what it shows and how it is framed; wardrobe rows also spin. */
    private record Preview(int id, java.util.Map<String, String> loadout, String emote, float baseYaw, int row,
                           float tilt, float sizeFactor, float targetY, int x0, int y0, int x1, int y1) {}

    private final List<Preview> previews = new ArrayList<>();
    /** What each preview id was last registered with, so a repaint registers only what changed. */
    private final java.util.Map<Integer, Object> registered = new java.util.HashMap<>();
    /** The title bar's face: x, y and side in GUI pixels; null without a player. */
    private int[] face;
    private float spin;
    /** The large preview's turn beyond 180°: it starts at 200°. */
    private float dragYaw = 20;
    private int ticksSinceDrag = TICKS_BEFORE_TURNING;
    private boolean stageDragging;
    private double stageDragX;
    private float[] stageCard = new float[4];
    private String stageEmote;

    public OstrelScreen(Host host) {
        this.host = host;
        readSlots();
    }

    /** How far a module's option panel is open, 0 to 1, easing over 0.2 s. */
    private double openFraction(Module m) {
        return tween("open:" + m.id(), panelOpen(m) ? 1 : 0, Motion.NAV, Motion.Curve.EASE_OUT);
    }

    // ---- factories ----

    public static OstrelScreen mods(Host host) {
        return new OstrelScreen(host);
    }

    /** The wardrobe on a slot; the Mods section when no slot has cosmetics. */
    public static OstrelScreen cosmetics(Host host, String slot) {
        OstrelScreen s = new OstrelScreen(host);
        if (!s.slotOrder.isEmpty()) {
            s.section = Section.COSMETICS;
            s.slot = s.slotOrder.contains(slot) ? slot : s.slotOrder.get(0);
        }
        return s;
    }

    public static OstrelScreen emotes(Host host) {
        OstrelScreen s = new OstrelScreen(host);
        s.section = Section.EMOTES;
        return s;
    }

    /** Opened from the HUD editor: Mods on the module's category; Esc goes back to the editor at its spot. */
    public static OstrelScreen widgetSettings(Host host, Module module, Object editorSpot) {
        OstrelScreen s = new OstrelScreen(host);
        s.category = module.category();
        s.editorSpot = editorSpot;
        return s;
    }

    /** A fresh screen restored to a spot. */
    public static OstrelScreen at(Host host, Spot spot) {
        OstrelScreen s = new OstrelScreen(host);
        s.section = spot.section() == Section.COSMETICS && s.slotOrder.isEmpty() ? Section.MODS : spot.section();
        if (spot.slot() != null && s.slotOrder.contains(spot.slot())) {
            s.slot = spot.slot();
        }
        s.category = spot.category();
        s.emoteCategory = spot.emoteCategory();
        s.query = spot.query() == null ? "" : spot.query();
        s.sideAlpha.snap(s.query.isEmpty() ? 1 : 0.4);
        return s;
    }

    public Spot spot() {
        return new Spot(section, slot, category, emoteCategory, query);
    }

    /** Opens a fresh main screen in the running game. */
    public static void open() {
        GameMainScreen.open();
    }

    private void readSlots() {
        slotOrder.clear();
        for (String k : SLOTS) {
            if (!host.pieces().listed(k).isEmpty()) {
                slotOrder.add(k);
            }
        }
        if (!slotOrder.isEmpty() && !slotOrder.contains(slot)) {
            slot = slotOrder.get(0);
        }
    }

    // ---- state ----

    public Section section() {
        return section;
    }

    public String slot() {
        return slot;
    }

    public Module.Category category() {
        return category;
    }

    public List<String> slotOrder() {
        return List.copyOf(slotOrder);
    }

    public List<String> sidebarLabels() {
        return items.stream().map(Item::label).toList();
    }

    public float sidebarScale() {
        return sidebarK;
    }

    @Override
    public boolean closed() {
        return closed;
    }

    /** Leaving the screen: a slider drag is saved, drags are dropped. */
    @Override
    public void removed() {
        sliding = null;
        host.modules().endSlider();
        pressed = null;
        ghost = null;
        stageDragging = false;
        host.pieces().previewTicking(false);
        host.emotes().clearPreviews();
        registered.clear();
        previews.clear();
        dropTweens();
    }

    public Optional<String> status() {
        if (status != null && host.nowMs() >= statusUntil) {
            status = null;
        }
        return Optional.ofNullable(status);
    }

    public void setStatus(String text) {
        status = text;
        statusUntil = host.nowMs() + STATUS_MS;
    }

    /** The beam around "Edit HUD layout" after a widget was placed by drag. */
    public void beamOn() {
        beam.to(1, Motion.BEAM_IN, Motion.Curve.EASE);
    }

    // ---- layout ----

    public void layout(int fbWidth, int fbHeight, int gui) {
        measureWindow(fbWidth, fbHeight, gui);
        readSlots();
        host.pieces().previewTicking(true);
        float top = wy + dp(Chrome.TITLE_BAR) + dp(8);
        float bottom = wy + wh - dp(28);
        side = new float[] {wx + dp(28), top, dp(SIDEBAR_W), bottom - top};
        edit = new float[] {side[0], bottom - dp(40), side[2], dp(40)};
        float bx = side[0] + side[2] + dp(24);
        float bw = wx + ww - dp(28) - bx;
        search = new float[] {bx, top, Math.min(dp(420), bw), dp(SEARCH_H)};
        list = new float[] {bx, top + dp(SEARCH_H) + dp(14), bw, bottom - (top + dp(SEARCH_H) + dp(14))};
        layoutSidebar();
    }

    private void layoutSidebar() {
        List<String[]> groups = new ArrayList<>();
        items.clear();
        labels.clear();
        record Entry(String group, String label, String slot, Module.Category cat, String emote, Link link) {}
        List<Entry> entries = new ArrayList<>();
        entries.add(new Entry("Mods", "HUD widgets", null, Module.Category.HUD, null, null));
        entries.add(new Entry("Mods", "Gameplay", null, Module.Category.GAMEPLAY, null, null));
        for (String k : slotOrder) {
            entries.add(new Entry("Cosmetics", k.substring(0, 1).toUpperCase(Locale.ROOT) + k.substring(1), k,
                    null, null, null));
        }
        entries.add(new Entry("Emotes", "Dances", null, null, "dance", null));
        entries.add(new Entry("Emotes", "Gestures", null, null, "gesture", null));
        entries.add(new Entry("Game", "Resource packs", null, null, null, Link.PACKS));
        entries.add(new Entry("Game", "Video & shaders", null, null, null, Link.VIDEO));
        int groupCount = (int) entries.stream().map(Entry::group).distinct().count();
        float natural = groupCount * LABEL_BLOCK + entries.size() * (ITEM_H + ITEM_GAP) + (groupCount - 1) * 22;
        float room = side[3] / s - 4 - 40 - 16;
        sidebarK = room > 0 && natural > room ? Math.max(MIN_SIDEBAR_K, room / natural) : 1;
        float y = side[1] + dp(4);
        String group = null;
        for (Entry e : entries) {
            if (!e.group().equals(group)) {
                if (group != null) {
                    y += dp(22 * sidebarK);
                }
                group = e.group();
                labels.add(new Label(group, y));
                groups.add(new String[] {group});
                y += dp(LABEL_BLOCK * sidebarK);
            }
            Item it = new Item(e.label(), e.slot(), e.cat(), e.emote(), e.link(), new Motion.Tween(0),
                    new Motion.Tween(0), new float[] {side[0], y, side[2], dp(ITEM_H * sidebarK)});
            it.active().snap(active(it) ? 1 : 0);
            items.add(it);
            y += dp((ITEM_H + ITEM_GAP) * sidebarK);
        }
    }

    private boolean active(Item it) {
        if (it.slot() != null) {
            return section == Section.COSMETICS && it.slot().equals(slot);
        }
        if (it.emoteCategory() != null) {
            return section == Section.EMOTES && it.emoteCategory().equals(emoteCategory);
        }
        if (it.category() != null) {
            return section == Section.MODS && it.category() == category;
        }
        return false;
    }

    // ---- input ----

    /** A click in framebuffer pixels. */
    public void click(double px, double py) {
        if (overClose(px, py)) {
            close();
            return;
        }
        if (clickSearch(px, py, search)) {
            return;
        }
        for (Item it : items) {
            float[] r = it.rect();
            if (hit(px, py, r[0], r[1], r[2], r[3])) {
                choose(it);
                return;
            }
        }
        if (hit(px, py, edit[0], edit[1], edit[2], edit[3])) {
            beam.to(0, Motion.BEAM_OUT, Motion.Curve.EASE);
            host.openHudEditor(this);
            return;
        }
        for (Target t : List.copyOf(targets)) {
            if (hit(px, py, t.rect()[0], t.rect()[1], t.rect()[2], t.rect()[3])) {
                t.action().run();
                return;
            }
        }
    }

    /** The centre of a control of the last painted frame ("module:fps", "row:halo_ring", "chip:floss"), or null. */
    public float[] centreOf(String key) {
        for (Target t : targets) {
            if (t.key().equals(key)) {
                return new float[] {t.rect()[0] + t.rect()[2] / 2, t.rect()[1] + t.rect()[3] / 2};
            }
        }
        return null;
    }

    /** The mouse wheel: 40 dp per notch over the shown list, clamped to its range; nothing while sliding. */
    @Override
    public void scroll(double px, double py, double notches) {
        if (sliding != null) {
            return;
        }
        scroll = (float) Math.max(0, Math.min(maxScroll, scroll - notches * dp(40)));
    }

    public float scrollOffset() {
        return scroll;
    }

    /** A search hit outside the module list: its label and the sidebar item it leads to. */
    record Jump(String label, String slot, String emoteCategory) {}

    /** Listed cosmetics whose pretty name holds the query, then emotes whose name does. */
    List<Jump> jumpHits() {
        String q = query.trim().toLowerCase(Locale.ROOT);
        List<Jump> out = new ArrayList<>();
        if (q.isEmpty()) {
            return out;
        }
        for (String k : slotOrder) {
            for (WardrobeModel.Piece p : host.pieces().listed(k)) {
                String name = WardrobeModel.prettyName(p.id());
                if (name.toLowerCase(Locale.ROOT).contains(q)) {
                    out.add(new Jump(name, k, null));
                }
            }
        }
        for (String c : new String[] {"dance", "gesture"}) {
            for (WardrobeModel.ListedEmote e : host.emotes().category(c)) {
                if (e.name().toLowerCase(Locale.ROOT).contains(q)) {
                    out.add(new Jump(e.name(), null, c));
                }
            }
        }
        return out;
    }

    /** The "Elsewhere" strip while searching: up to 10 jump chips, the rest counted; its bottom. */
    private float jumpStrip(Graphics2D g, float x, float y, float w) {
        List<Jump> hits = jumpHits();
        if (hits.isEmpty()) {
            return y + dp(8);
        }
        Font f = Typeface.regular(dp(12), 0);
        Typeface.drawCentered(g, f, "Elsewhere", x, y + dp(12), Ink.TEXT_MID, false);
        float left = x + Typeface.width(g, f, "Elsewhere") + dp(10);
        float cx = left;
        for (int i = 0; i < Math.min(10, hits.size()); i++) {
            Jump j = hits.get(i);
            float cw = Typeface.width(g, f, j.label()) + dp(16);
            if (cx > left && cx + cw > x + w) {
                cx = left;
                y += dp(24 + 4);
            }
            Ink.chip(g, cx, y, cw, dp(24), hairline());
            Typeface.drawCentered(g, f, j.label(), cx + cw / 2, y + dp(12), Ink.TAG_TEXT, true);
            targets.add(new Target("jump:" + j.label(), new float[] {cx, y, cw, dp(24)}, () -> jump(j)));
            cx += cw + dp(4);
        }
        if (hits.size() > 10) {
            String more = "+" + (hits.size() - 10) + " more";
            if (cx + Typeface.width(g, f, more) > x + w) {
                cx = left;
                y += dp(24 + 4);
            }
            Typeface.drawCentered(g, f, more, cx + dp(4), y + dp(12), Ink.TEXT_LOW, false);
        }
        return y + dp(24) + dp(14);
    }

    /** A jump chip selects its slot's or emote category's sidebar item, which ends the search. */
    private void jump(Jump j) {
        for (Item it : items) {
            if ((j.slot() != null && j.slot().equals(it.slot()))
                    || (j.emoteCategory() != null && j.emoteCategory().equals(it.emoteCategory()))) {
                choose(it);
                return;
            }
        }
    }

    /** A slider's track of the last frame as {x, centre y, width}, or null. */
    public float[] sliderTrack(String moduleId, String key) {
        return sliderTrack(moduleId + ":" + key);
    }

    /** A slider's track by its key ("module:option", "piece:option" or "piece:option:channel"), or null. */
    public float[] sliderTrack(String key) {
        for (Slider sl : sliders) {
            if (sl.key().equals(key)) {
                return new float[] {sl.trackX(), sl.hit()[1] + sl.hit()[3] / 2, sl.trackW()};
            }
        }
        return null;
    }

    /** Advances the beam's clock by a frame's seconds. */
    public void advance(double seconds) {
        beamSeconds += seconds;
    }

    /** Copies the models' status lines into the toast after an action. */
    private void noteStatus(Optional<String> text) {
        text.ifPresent(this::setStatus);
    }

    /**
     * A press: on a HUD widget's row it is remembered, so that a motion of 6 dp or more drags the widget and
     * a release without one switches it; anywhere else it is a click.
     */
    @Override
    public void press(double px, double py) {
        pressed = null;
        ghost = null;
        for (Slider sl : sliders) {
            float[] r = sl.hit();
            if (hit(px, py, r[0], r[1], r[2], r[3])) {
                sliding = sl;
                slide(px);
                return;
            }
        }
        for (Object[] r : widgetRows) {
            float[] b = (float[]) r[1];
            if (hit(px, py, b[0], b[1], b[2], b[3])) {
                pressed = (dev.ostrel.client.features.HudModule) r[0];
                pressX = (float) px;
                pressY = (float) py;
                return;
            }
        }
        if (showsStage() && hit(px, py, stageCard[0], stageCard[1], stageCard[2], stageCard[3])) {
            stageDragging = true;
            stageDragX = px;
            return;
        }
        click(px, py);
    }

    private boolean showsStage() {
        return query.isEmpty() && (section == Section.COSMETICS || section == Section.EMOTES);
    }

    /** Hovering an emote row makes its emote the one the stage plays. */
    @Override
    public void pointer(double px, double py) {
        super.pointer(px, py);
        if (section != Section.EMOTES || !query.isEmpty()) {
            return;
        }
        for (Target t : targets) {
            if (t.key().startsWith("row:") && hit(px, py, t.rect()[0], t.rect()[1], t.rect()[2], t.rect()[3])) {
                stageEmote = t.key().substring(4);
                return;
            }
        }
    }

    /** The large preview's yaw now, in degrees (180 faces the viewer). */
    public float stageYaw() {
        return 180 + dragYaw;
    }



    /** Pointer motion with the button held: starts or moves the drag ghost, centred on the pointer. */
    @Override
    public void drag(double px, double py, boolean shift) {
        drag(px, py);
    }

    private void slide(double px) {
        sliding.apply().accept(Math.max(0, Math.min(1, (px - sliding.trackX()) / Math.max(1, sliding.trackW()))));
    }

    public void drag(double px, double py) {
        if (sliding != null) {
            slide(px);
            return;
        }
        if (stageDragging) {
            // Motion to the right turns the figure the other way round: 2.2° per GUI pixel.
            dragYaw -= (float) (DRAG_YAW_PER_PIXEL * (px - stageDragX) / Math.max(1, guiScale));
            stageDragX = px;
            ticksSinceDrag = 0;
            return;
        }
        if (pressed == null) {
            return;
        }
        if (ghost == null && Math.hypot(px - pressX, py - pressY) < dp(6)) {
            return;
        }
        var p = dev.ostrel.client.features.FeaturesConfig.get().placement(pressed);
        float k = s * p.scale;
        float gw = Math.max(dp(24), pressed.widthDp() * k);
        float gh = Math.max(dp(16), pressed.heightDp() * k);
        ghost = new float[] {(float) px - gw / 2, (float) py - gh / 2, gw, gh};
    }

    /** The drag ghost in progress ({x, y, w, h}), or null. */
    public float[] ghost() {
        return ghost;
    }

    /** Release: a ghost dropped outside the window places its widget; otherwise a plain click. */
    @Override
    public void release(double px, double py) {
        if (stageDragging) {
            stageDragging = false;
            return;
        }
        if (sliding != null) {
            sliding = null;
            host.modules().endSlider();
            return;
        }
        if (pressed != null && ghost == null) {
            pressed = null;
            click(px, py);
            return;
        }
        if (pressed != null && ghost != null) {
            if (host.modules().drop(pressed, ghost[0], ghost[1], ghost[2], ghost[3], (float) px, (float) py,
                    windowRect(), fbW, fbH, s)) {
                noteStatus(host.modules().status());
                beamOn();
            }
            pressed = null;
            ghost = null;
            return;
        }
        pressed = null;
        host.modules().endSlider();
    }

    private void choose(Item it) {
        if (it.link() != null) {
            if (it.link() == Link.PACKS) {
                host.openPacks(spot());
            } else {
                host.openVideo(spot());
            }
            return;
        }
        boolean searching = !query.isEmpty();
        if (!searching && active(it)) {
            return;
        }
        query = "";
        sideAlpha.to(1, Motion.NAV);
        status = null;
        if (it.slot() != null) {
            section = Section.COSMETICS;
            slot = it.slot();
        } else if (it.emoteCategory() != null) {
            section = Section.EMOTES;
            emoteCategory = it.emoteCategory();
        } else {
            section = Section.MODS;
            category = it.category();
        }
        scroll = 0;
        for (Item x : items) {
            x.active().to(active(x) ? 1 : 0, Motion.NAV);
        }
    }

    /** Chooses a sidebar item by its label (tests and the diagnostic tour). */
    public void choose(String label) {
        items.stream().filter(i -> i.label().equals(label)).findFirst().ifPresent(this::choose);
    }

    @Override
    protected void queryChanged() {
        scroll = 0;
        sideAlpha.to(query.isEmpty() ? 1 : 0.4, Motion.NAV);
    }

    /** The menu key closes the screen. */
    public void menuKey() {
        close();
    }

    /** Esc: clears a running search, goes back to the HUD editor when opened from it, else closes. */
    @Override
    public void escape() {
        if (!query.isEmpty()) {
            setQuery("");
        } else if (editorSpot != null) {
            closed = true;
            host.backToEditor(editorSpot);
        } else {
            close();
        }
    }

    @Override
    protected void close() {
        closed = true;
        host.modules().endSlider();
        host.close();
    }

    // ---- painting ----

    /** Paints the whole window in framebuffer pixels (the game blits the result over the blurred world). */
    public void paint(Graphics2D g) {
        targets.clear();
        widgetRows.clear();
        sliders.clear();
        previews.clear();
        face = null;
        float alpha = (float) sideAlpha.value();
        paintFrame(g, "OSTREL");
        host.playerName().ifPresent(name -> {
            Font f = Typeface.regular(dp(12), 0);
            float[] c = closeRect();
            float right = c[0] - dp(14);
            float w = Typeface.width(g, f, name);
            float cy = wy + dp(Chrome.TITLE_BAR) / 2;
            Typeface.drawCentered(g, f, name, right - w, cy, Ink.BTN_TEXT, false);
            // The game draws the face at whole GUI pixels; the square under it is snapped to the same grid.
            int gui = Math.max(1, guiScale);
            int side = Math.max(4, Math.round(dp(20) / gui));
            int gx = Math.round((right - w - dp(10)) / gui) - side;
            int gy = Math.round(cy / gui - side / 2f);
            face = new int[] {gx, gy, side};
            g.setColor(Ink.color(Ink.ICON_TILE_RING));
            g.fillRect(gx * gui - 1, gy * gui - 1, side * gui + 2, side * gui + 2);
            g.setColor(Ink.color(Ink.SURFACE_2));
            g.fillRect(gx * gui, gy * gui, side * gui, side * gui);
        });
        for (Label l : labels) {
            sideLabel(g, l.text(), side[0], l.top(), alpha);
        }
        for (Item it : items) {
            float[] r = it.rect();
            it.hover().to(hit(mouseX, mouseY, r[0], r[1], r[2], r[3]) ? 1 : 0, Motion.NAV);
            sideItem(g, it.label(), r[0], r[1], r[2], r[3], it.hover().value(), it.active().value(), alpha);
        }
        Ink.fillPill(g, edit[0], edit[1], edit[2], edit[3], Ink.lerp(Ink.PILL_BG, Ink.CARD_HOVER,
                hover("edit", edit[0], edit[1], edit[2], edit[3])));
        Ink.strokePill(g, edit[0], edit[1], edit[2], edit[3], hairline(), Ink.CARD_BORDER);
        Typeface.drawCentered(g, Typeface.medium(dp(13), 0), "Edit HUD layout", edit[0] + edit[2] / 2,
                edit[1] + edit[3] / 2, Ink.PILL_FG, true);
        if (beam.value() > 0.004) {
            Beam.draw(g, edit[0], edit[1], edit[2], edit[3], edit[3] / 2, s, beamSeconds, beam.value(), Beam.Size.SM);
        }
        searchField(g, search[0], search[1], search[2], query,
                search[2] >= dp(360) ? "Search modules and options\u2026" : "Search\u2026", true);
        if (!query.isEmpty() || section == Section.MODS) {
            paintModules(g);
        } else if (section == Section.COSMETICS) {
            paintWardrobe(g);
        } else {
            paintEmotes(g);
        }
        status().ifPresent(t -> paintStatus(g, t));
        closeHover.to(overClose(mouseX, mouseY) ? 1 : 0, Motion.HOVER, Motion.Curve.EASE);
        paintClose(g);
        if (ghost != null) {
            Ink.plate(g, ghost[0], ghost[1], ghost[2], ghost[3], dp(10), hairline());
            Typeface.drawCentered(g, Typeface.medium(dp(12), 0), pressed.name(), ghost[0] + ghost[2] / 2,
                    ghost[1] + ghost[3] / 2, Ink.TIP_TEXT, true);
        }
    }

    private float head(Graphics2D g, String heading, String sub, float x, float y, float w) {
        Typeface.drawCentered(g, Typeface.medium(dp(22), 0), heading, x, y + dp(12.6), Ink.HEADING, false);
        Font f = Typeface.regular(dp(14), 0);
        Typeface.drawCentered(g, f, Typeface.fit(f, sub, w), x, y + dp(25.3 + 6 + 10.8),
                Ink.fade(Ink.SUBTITLE, 0.5), false);
        return y + dp(25.3 + 6 + 21.7 + 10);
    }

    private void paintModules(Graphics2D g) {
        boolean searching = !query.isEmpty();
        List<Module> shown = host.modules().shown(category, query);
        String sub;
        if (searching) {
            sub = shown.size() == 1 ? "1 setting matches \u201c" + query.trim() + "\u201d"
                    : shown.size() + " settings match \u201c" + query.trim() + "\u201d";
            int k = jumpHits().size();
            if (k > 0) {
                sub += " \u2014 plus " + k + (k == 1 ? " hit" : " hits") + " in cosmetics & emotes";
            }
        } else if (category == Module.Category.HUD) {
            sub = "Click a row to toggle it, drag it onto the world to place it \u2014 \u203a opens its settings.";
        } else {
            sub = "Click a row to turn it on or off \u2014 \u203a opens its settings.";
        }
        float x = list[0];
        float w = list[2];
        float y = head(g, searching ? "Results" : category == Module.Category.HUD ? "HUD widgets" : "Gameplay", sub,
                x, list[1], w);
        if (!searching) {
            Font f = Typeface.regular(dp(12), 0);
            Typeface.drawCentered(g, f, "Profile", x, y + dp(12), Ink.TEXT_MID, false);
            float cx = x + Typeface.width(g, f, "Profile") + dp(10);
            for (String chip : new String[] {"Copy profile", "Paste"}) {
                float cw = Typeface.width(g, f, chip) + dp(16);
                Ink.chip(g, cx, y, cw, dp(24), hairline());
                Typeface.drawCentered(g, f, chip, cx + cw / 2, y + dp(12), Ink.TEXT_MID, true);
                Runnable act = chip.equals("Paste") ? host.modules()::pasteProfile : host.modules()::copyProfile;
                targets.add(new Target("chip:" + chip, new float[] {cx, y, cw, dp(24)}, () -> {
                    act.run();
                    noteStatus(host.modules().status());
                }));
                cx += cw + dp(4);
            }
            y += dp(24 + 18);
        } else {
            y = jumpStrip(g, x, y, w);
        }
        float bottom = list[1] + list[3];
        if (shown.isEmpty()) {
            return;
        }
        float clipTop = y;
        float rowsH = 0;
        for (Module m : shown) {
            rowsH += dp(rowHeight(m));
        }
        maxScroll = Math.max(0, rowsH + dp(8 + 12) - (bottom - clipTop));
        scroll = Math.max(0, Math.min(maxScroll, scroll));
        float cardTop = clipTop - scroll;
        float cardH = rowsH + dp(20);
        java.awt.Shape clip = g.getClip();
        g.clipRect((int) x, (int) clipTop, (int) Math.ceil(w), (int) Math.ceil(bottom - clipTop));
        Ink.card(g, x, cardTop, w, cardH, dp(20), hairline());
        float ry = cardTop + dp(8);
        boolean first = true;
        for (Module m : shown) {
            float rh = dp(rowHeight(m));
            if (ry > bottom) {
                break;
            }
            if (ry + rh < clipTop) {
                ry += rh;
                first = false;
                continue;
            }
            if (!first) {
                Ink.fillRound(g, x + dp(16), ry, w - dp(32), hairline(), 0, Ink.BORDER);
            }
            first = false;
            double hv = hover("module:" + m.id(), x, ry, w, dp(46));
            if (hv > 0.003) {
                Ink.fillRound(g, x + dp(6), ry, w - dp(12), dp(46), dp(10), Ink.fade(Ink.ROW_HOVER, hv));
            }
            boolean locked = host.modules().locked(m);
            boolean on = !locked && m.enabled();
            float switchX = x + w - dp(20) - dp(Chrome.SWITCH_W);
            float textRight = (m.optionList().isEmpty() ? switchX : switchX - dp(14 + 24)) - dp(16);
            Font name = Typeface.medium(dp(14), 0);
            Font desc = Typeface.regular(dp(12), 0);
            Typeface.drawCentered(g, name, Typeface.fit(name, m.name(), textRight - x - dp(16)), x + dp(16),
                    ry + dp(16), locked ? Ink.TEXT_LOW : Ink.HEADING, false);
            Typeface.drawCentered(g, desc, Typeface.fit(desc, host.modules().description(m), textRight - x - dp(16)),
                    x + dp(16), ry + dp(32), locked ? Ink.TEXT_LOW : Ink.TEXT_MID, false);
            double open = openFraction(m);
            if (!m.optionList().isEmpty()) {
                float chevX = switchX - dp(14) - dp(24);
                chevron(g, chevX + dp(12), ry + dp(23), open, Math.max(open, hover("chevron:" + m.id(), chevX,
                        ry + dp(11), dp(24), dp(24))));
                if (ry >= clipTop) {
                    targets.add(new Target("chevron:" + m.id(), new float[] {chevX, ry + dp(11), dp(24), dp(24)},
                            () -> {
                                if (!pinned.remove(m.id())) {
                                    pinned.add(m.id());
                                }
                            }));
                }
            }
            Chrome.toggle(g, switchX, ry + dp(23) - dp(Chrome.SWITCH_H) / 2, s,
                    tween("switch:" + m.id(), on ? 1 : 0, Motion.NAV, Motion.Curve.EASE), 0, hairline());
            float[] base = {x, ry, w, dp(46)};
            if (ry >= clipTop) {
                targets.add(new Target("module:" + m.id(), base, () -> host.modules().clickRow(m)));
                if (m instanceof dev.ostrel.client.features.HudModule hm && !locked) {
                    widgetRows.add(new Object[] {hm, base});
                }
            }
            if (open > 0.003) {
                // The opening panel is clipped to its row; its controls react once it is fully open.
                java.awt.Shape rowClip = g.getClip();
                g.clipRect((int) x, (int) ry, (int) Math.ceil(w), (int) Math.ceil(rh));
                paintPanel(g, m, x, ry + dp(46) + dp(2), w, open >= 0.997 ? clipTop : Float.MAX_VALUE);
                g.setClip(rowClip);
            }
            ry += rh;
        }
        g.setClip(clip);
        Chrome.scrollbar(g, x + w - dp(4), clipTop, bottom - clipTop, rowsH + dp(20), scroll, s, 0);
    }

    /** A row's height in dp: the base, plus the option panel while it is open. */
    private float rowHeight(Module m) {
        return (float) (46 + openFraction(m) * (m.optionList().isEmpty() ? 0 : 2 + m.optionList().size() * 34 + 10));
    }

    /** A panel is open when pinned, or while a search matches one of its option labels or choices. */
    private boolean panelOpen(Module m) {
        if (m.optionList().isEmpty()) {
            return false;
        }
        if (pinned.contains(m.id())) {
            return true;
        }
        String q = query.trim().toLowerCase(Locale.ROOT);
        return !q.isEmpty() && m.optionList().stream().anyMatch(o -> o.label().toLowerCase(Locale.ROOT).contains(q)
                || o.choices().stream().anyMatch(c -> c.toLowerCase(Locale.ROOT).contains(q)));
    }

    private void paintPanel(Graphics2D g, Module m, float x, float top, float w, float clipTop) {
        var cfg = dev.ostrel.client.features.FeaturesConfig.get();
        Font label = Typeface.regular(dp(13), 0);
        Font small = Typeface.regular(dp(12), 0);
        float right = x + w - dp(20);
        float ly = top;
        for (dev.ostrel.client.features.ModuleOption o : m.optionList()) {
            float cy = ly + dp(17);
            boolean live = ly >= clipTop;
            Typeface.drawCentered(g, label, o.label(), x + dp(28), cy, Ink.TEXT_MID, false);
            String stored = cfg.option(m, o.key());
            switch (o.kind()) {
                case BOOL -> {
                    float sx = right - dp(Chrome.SWITCH_W);
                    Chrome.toggle(g, sx, cy - dp(Chrome.SWITCH_H) / 2, s, tween("switch:" + m.id() + ":" + o.key(),
                            "true".equalsIgnoreCase(stored) ? 1 : 0, Motion.NAV, Motion.Curve.EASE), 0, hairline());
                    if (live) {
                        targets.add(new Target("opt:" + m.id() + ":" + o.key(), new float[] {sx - dp(6),
                                cy - dp(Chrome.SWITCH_H) / 2 - dp(4), dp(Chrome.SWITCH_W + 12),
                                dp(Chrome.SWITCH_H + 8)}, () -> host.modules().clickSwitch(m, o)));
                    }
                }
                case CHOICE -> {
                    float cx = right;
                    List<String> choices = o.choices();
                    for (int i = choices.size() - 1; i >= 0; i--) {
                        String c = choices.get(i);
                        String shown = c.isEmpty() ? c : c.substring(0, 1).toUpperCase(Locale.ROOT) + c.substring(1);
                        float cw = Typeface.width(g, small, shown) + dp(16);
                        cx -= cw;
                        boolean sel = c.equals(stored);
                        Chrome.choiceChip(g, cx, cy - dp(12), cw, dp(24), sel, hairline());
                        Typeface.drawCentered(g, small, shown, cx + cw / 2, cy, Chrome.choiceLabel(sel), true);
                        if (live) {
                            targets.add(new Target("choice:" + m.id() + ":" + o.key() + ":" + c,
                                    new float[] {cx, cy - dp(12), cw, dp(24)}, () -> host.modules().clickChoice(m, o,
                                    c)));
                        }
                        cx -= dp(4);
                    }
                }
                case SLIDER -> {
                    float valueW = Math.max(Typeface.width(g, small, o.display(o.min())),
                            Typeface.width(g, small, o.display(o.max()))) + dp(10);
                    float trackX = right - valueW - dp(150);
                    double v = o.snap(o.parse(stored));
                    double frac = o.max() > o.min() ? (v - o.min()) / (o.max() - o.min()) : 0;
                    Ink.fillRound(g, trackX, cy - dp(2), dp(150), dp(4), dp(2), Ink.TRACK);
                    Ink.fillRound(g, trackX, cy - dp(2), (float) (frac * dp(150)), dp(4), dp(2), Ink.ON_FILL);
                    Typeface.drawCentered(g, small, o.display(v), right - valueW + dp(10), cy, Ink.TEXT_MID, false);
                    if (live) {
                        sliders.add(new Slider(m.id() + ":" + o.key(), new float[] {trackX - dp(8), cy - dp(12),
                            dp(150 + 16), dp(24)}, trackX, dp(150), f -> host.modules().dragSlider(m, o, f)));
                    }
                }
                default -> {
                }
            }
            ly += dp(34);
        }
    }

    private void chevron(Graphics2D g, float cx, float cy, double open, double lit) {
        float h = dp(3.4);
        var old = g.getTransform();
        g.rotate(Math.toRadians(90 * open), cx, cy);
        g.setStroke(new java.awt.BasicStroke(Math.max(1, dp(1.5)), java.awt.BasicStroke.CAP_ROUND,
                java.awt.BasicStroke.JOIN_ROUND));
        g.setColor(Ink.color(Ink.lerp(Ink.TEXT_LOW, Ink.TEXT_HI, lit)));
        g.draw(new java.awt.geom.Line2D.Float(cx - h / 2, cy - h, cx + h / 2, cy));
        g.draw(new java.awt.geom.Line2D.Float(cx + h / 2, cy, cx - h / 2, cy + h));
        g.setTransform(old);
    }

    private float[] stageSplit() {
        float gap = dp(24);
        double t = Math.max(0, Math.min(1, (list[2] / s - 470) / 290));
        float card = (float) ((list[2] - gap) * (0.38 + 0.1 * t));
        return new float[] {card, gap};
    }

    private void paintStage(Graphics2D g, String title) {
        float[] sp = stageSplit();
        stageCard = new float[] {list[0], list[1], sp[0], list[3]};
        Ink.card(g, list[0], list[1], sp[0], list[3], dp(20), hairline());
        Typeface.drawCentered(g, Typeface.semibold(dp(10.5), 0.09f), title.toUpperCase(Locale.ROOT),
                list[0] + dp(16), list[1] + dp(22), Ink.TEXT_LOW, false);
        Font f = Typeface.regular(dp(12), 0);
        Typeface.drawCentered(g, f, "drag to rotate", list[0] + (sp[0] - Typeface.width(g, f, "drag to rotate")) / 2,
                list[1] + list[3] - dp(20), Ink.TEXT_LOW, false);
        float x0 = list[0] + dp(16);
        float y0 = list[1] + dp(40);
        float x1 = list[0] + sp[0] - dp(16);
        float y1 = list[1] + list[3] - dp(40);
        int id = 0;
        String emote = null;
        if (section == Section.EMOTES && stageEmote != null) {
            id = PREVIEW_STAGE;
            emote = stageEmote;
            register(id, ownLoadout(), emote);
        }
        addPreview(id, ownLoadout(), emote, 180, STAGE, 10, 0.38f, BODY_CENTRE, x0, y0, x1, y1);
    }

    /** The player's own loadout: slot key to the piece worn there. */
    private java.util.Map<String, String> ownLoadout() {
        java.util.Map<String, String> own = new java.util.LinkedHashMap<>();
        for (String k : SLOTS) {
            host.pieces().equipped(k).ifPresent(id -> own.put(k, id));
        }
        return own;
    }

    /** Registers a preview id's loadout and emote with the cosmetics and emotes, when it changed. */
    private void register(int id, java.util.Map<String, String> loadout, String emote) {
        List<Object> key = java.util.Arrays.asList(loadout, emote);
        if (key.equals(registered.get(id))) {
            return;
        }
        registered.put(id, key);
        host.pieces().setPreview(id, loadout);
        if (emote != null) {
            host.emotes().setPreview(id, emote);
        }
    }

    /** A preview for the game to draw into a rectangle (framebuffer pixels), converted to whole GUI pixels. */
    private void addPreview(int id, java.util.Map<String, String> loadout, String emote, float baseYaw, int row,
                            float tilt, float sizeFactor, float targetY, float x0, float y0, float x1, float y1) {
        int gui = Math.max(1, guiScale);
        int gx = Math.round(x0 / gui);
        int gy = Math.round(y0 / gui);
        previews.add(new Preview(id, java.util.Map.copyOf(loadout), emote, baseYaw, row, tilt, sizeFactor, targetY,
                gx, gy, gx + Math.round((x1 - x0) / gui), gy + Math.round((y1 - y0) / gui)));
    }

    /** Framing of a wardrobe row by slot: size factor of the tile, the height aimed at, the base yaw. */
    static float[] framing(String slot) {
        return switch (slot) {
            case "head" -> new float[] {0.72f, 1.42f, 25};
            case "back" -> new float[] {0.30f, BODY_CENTRE, 180};
            case "waist" -> new float[] {0.52f, 1.02f, 25};
            case "feet" -> new float[] {0.62f, 0.28f, 25};
            default -> new float[] {0.55f, 1.42f, -45};
        };
    }

    /** The previews the game draws over the last painted frame, as they stand now. */
    public List<ScreenPort.AvatarView> previews() {
        List<ScreenPort.AvatarView> out = new ArrayList<>();
        if (host.playerName().isEmpty()) {
            return out;
        }
        for (Preview p : previews) {
            float yaw = p.row() == STAGE ? p.baseYaw() + dragYaw
                    : p.row() == FIXED_YAW ? p.baseYaw() : p.baseYaw() + spin + p.row() * 40;
            float size = p.sizeFactor() * (p.y1() - p.y0());
            out.add(new ScreenPort.AvatarView(p.id(), p.loadout(), p.emote(), yaw, p.tilt(), size, p.targetY(),
                    p.x0(), p.y0(), p.x1(), p.y1()));
        }
        return out;
    }

    /** The title bar's face square (GUI x, y, side) of the last painted frame, or null. */
    public int[] faceSquare() {
        return face == null || host.playerName().isEmpty() ? null : face.clone();
    }

    /** The game draws the player's face and every preview avatar over the layer; a failing one stays empty. */
    @Override
    public void overlay(RenderSubmission.Canvas canvas, int gui) {
        ScreenPort port = Platform.get().screens();
        int[] f = faceSquare();
        if (f != null) {
            guarded(() -> port.drawFace(canvas, f[0], f[1], f[2]));
        }
        for (ScreenPort.AvatarView v : previews()) {
            guarded(() -> port.drawAvatar(canvas, v));
        }
    }

    /** One avatar drawing; a failure is logged once and the screen carries on. */
    private static void guarded(Runnable draw) {
        try {
            draw.run();
        } catch (RuntimeException e) {
            LOG.warnOnce("avatar-preview", "avatar preview failed: {}", e.toString());
        }
    }

    /** A client tick: rows spin; the large preview turns by itself once it was left alone for 2 s. */
    @Override
    public void tick() {
        spin = (spin + SPIN_PER_TICK) % 360;
        if (stageDragging) {
            return;
        }
        if (ticksSinceDrag >= TICKS_BEFORE_TURNING) {
            dragYaw = (dragYaw + TURN_PER_TICK) % 360;
        } else {
            ticksSinceDrag++;
        }
    }

    /** One list row: name, note, right-side control ("toggle" or a chip label), whether it is on, and its id. */
    private record Row(String name, String note, String control, boolean on, String id, Runnable click,
                       Runnable chip, List<WardrobeModel.PieceOption> options, WardrobeModel.Piece piece,
                       String emote) {}

    /** Lines of a piece's option panel: one per option, three for a colour. */
    private static int panelLines(List<WardrobeModel.PieceOption> options) {
        int n = 0;
        for (WardrobeModel.PieceOption o : options) {
            n += o.type().equals("COLOR") ? 3 : 1;
        }
        return n;
    }

    private float rowHeight(Row r) {
        return dp(56) + (r.options().isEmpty() ? 0 : dp(2 + panelLines(r.options()) * 30 + 8));
    }

    /** The option panel under a worn data cosmetic: switches and sliders (three channel sliders a colour). */
    private void piecePanel(Graphics2D g, Row r, float x, float top, float w) {
        Ink.fillRound(g, x + dp(16), top, w - dp(32), hairline(), 0, Ink.BORDER);
        Font f = Typeface.regular(dp(12), 0);
        float right = x + w - dp(20);
        float trackW = Math.min(dp(150), Math.max(dp(60), 0.42f * w));
        float ly = top + dp(2);
        String[] channels = {"red", "green", "blue"};
        for (WardrobeModel.PieceOption o : r.options()) {
            String stored = host.pieces().ownOption(r.id(), o.key());
            int lines = o.type().equals("COLOR") ? 3 : 1;
            for (int c = 0; c < lines; c++) {
                float cy = ly + dp(15);
                String label = o.type().equals("COLOR") ? o.label() + " \u00b7 " + channels[c] : o.label();
                Typeface.drawCentered(g, f, label, x + dp(16), cy, Ink.TEXT_MID, false);
                if (o.type().equals("BOOL")) {
                    boolean on = stored.isEmpty() ? o.def() != 0 : stored.equals("1") || stored.equalsIgnoreCase("true");
                    float sx = right - dp(Chrome.SWITCH_W);
                    Chrome.toggle(g, sx, cy - dp(Chrome.SWITCH_H) / 2, s, on ? 1 : 0, 0, hairline());
                    targets.add(new Target("popt:" + r.id() + ":" + o.key(), new float[] {sx - dp(6),
                            cy - dp(Chrome.SWITCH_H) / 2 - dp(4), dp(Chrome.SWITCH_W + 12), dp(Chrome.SWITCH_H + 8)},
                            () -> host.wardrobe().clickBool(r.id(), o.key(), o.def() != 0)));
                } else {
                    double frac;
                    String value;
                    int channel = c;
                    if (o.type().equals("COLOR")) {
                        int rgb;
                        try {
                            rgb = (int) Long.parseLong(stored);
                        } catch (NumberFormatException e) {
                            rgb = (int) o.def();
                        }
                        int byteValue = (rgb >> (16 - 8 * c)) & 0xFF;
                        frac = byteValue / 255.0;
                        value = Integer.toString(byteValue);
                    } else {
                        double v;
                        try {
                            v = Double.parseDouble(stored);
                        } catch (NumberFormatException e) {
                            v = o.def();
                        }
                        frac = o.max() > o.min() ? Math.max(0, Math.min(1, (v - o.min()) / (o.max() - o.min()))) : 0;
                        value = String.format(Locale.ROOT, "%.2f", v);
                    }
                    float valueRight = right;
                    float trackX = valueRight - dp(38) - trackW;
                    Ink.fillRound(g, trackX, cy - dp(2), trackW, dp(4), dp(2), Ink.SURFACE_3);
                    Ink.fillRound(g, trackX, cy - dp(2), Math.max(dp(4), (float) (frac * trackW)), dp(4), dp(2),
                            Ink.ON_FILL);
                    float kx = trackX + (float) (frac * trackW);
                    g.setColor(Ink.color(Ink.ON_FILL));
                    g.fill(new java.awt.geom.Ellipse2D.Float(kx - dp(6), cy - dp(6), dp(12), dp(12)));
                    Typeface.drawCentered(g, f, value, valueRight - dp(30), cy, Ink.TEXT_MID, false);
                    String key = r.id() + ":" + o.key() + (o.type().equals("COLOR") ? ":" + c : "");
                    sliders.add(new Slider(key, new float[] {trackX - dp(8), cy - dp(12), trackW + dp(16), dp(24)},
                            trackX, trackW, fr -> {
                                if (o.type().equals("COLOR")) {
                                    host.wardrobe().dragChannel(r.id(), o.key(), channel, fr, (int) o.def());
                                } else {
                                    host.wardrobe().dragFloat(r.id(), o.key(), fr, o.min(), o.max());
                                }
                            }));
                }
                ly += dp(30);
            }
        }
    }

    private float column(Graphics2D g, String heading, String sub, float[] xw) {
        float[] sp = stageSplit();
        xw[0] = list[0] + sp[0] + sp[1];
        xw[1] = list[2] - sp[0] - sp[1];
        return head(g, heading, sub, xw[0], list[1], xw[1]);
    }

    /** A chip of a fits or sets line; returns its width. */
    private float lineChip(Graphics2D g, String key, String label, float x, float y, float w, boolean on,
                           boolean dashed, Runnable action) {
        Font f = Typeface.regular(dp(12), 0);
        if (dashed) {
            g.setColor(Ink.color(Ink.BORDER_STRONG));
            g.setStroke(new java.awt.BasicStroke(hairline(), java.awt.BasicStroke.CAP_BUTT,
                    java.awt.BasicStroke.JOIN_ROUND, 10, new float[] {dp(3), dp(3)}, 0));
            g.draw(Ink.round(x, y, w, dp(24), dp(12)));
            Typeface.drawCentered(g, f, label, x + w / 2, y + dp(12), Ink.TEXT_LOW, true);
        } else if (on) {
            Chrome.choiceChip(g, x, y, w, dp(24), true, hairline());
            Typeface.drawCentered(g, f, label, x + w / 2, y + dp(12), Chrome.choiceLabel(true), true);
        } else {
            Ink.chip(g, x, y, w, dp(24), hairline());
            Typeface.drawCentered(g, f, label, x + w / 2, y + dp(12), Ink.TAG_TEXT, true);
        }
        targets.add(new Target(key, new float[] {x, y, w, dp(24)}, () -> {
            action.run();
            noteStatus(host.wardrobe().status());
        }));
        return w;
    }

    /** The Fits line: chips 1 to 4, Save, then Copy fit and Paste (right-aligned when they fit). */
    private float fitsLine(Graphics2D g, float x, float y, float w) {
        Font f = Typeface.regular(dp(12), 0);
        WardrobeModel model = host.wardrobe();
        Typeface.drawCentered(g, f, "Fits", x, y + dp(12), Ink.TEXT_MID, false);
        float cx = x + Typeface.width(g, f, "Fits") + dp(10);
        for (int k = 1; k <= 4; k++) {
            int fit = k;
            boolean empty = host.pieces().fitEmpty(k - 1);
            cx += lineChip(g, "fit:" + k, Integer.toString(k), cx, y, dp(30), false, empty,
                    () -> model.clickFit(fit)) + dp(4);
        }
        cx += dp(4);
        float sw = Typeface.width(g, f, "Save") + dp(16);
        cx += lineChip(g, "chip:Save", "Save", cx, y, sw, model.saveArmed(), false, model::clickSave);
        float copyW = Typeface.width(g, f, "Copy fit") + dp(16);
        float pasteW = Typeface.width(g, f, "Paste") + dp(16);
        float lineY = y;
        float sx;
        if (cx + dp(16) + copyW + dp(4) + pasteW <= x + w) {
            sx = x + w - copyW - dp(4) - pasteW;
        } else {
            lineY = y + dp(24 + 6);
            sx = x;
        }
        lineChip(g, "chip:Copy fit", "Copy fit", sx, lineY, copyW, false, false, model::copyFit);
        lineChip(g, "chip:Paste fit", "Paste", sx + copyW + dp(4), lineY, pasteW, false, false, model::pasteFit);
        return lineY + dp(24) + dp(14);
    }

    /** The Sets line: one chip per bundle, on when all of it is worn, wrapping 4 dp lower. */
    private float setsLine(Graphics2D g, float x, float y, float w) {
        List<String> sets = host.pieces().bundles();
        if (sets.isEmpty()) {
            return y;
        }
        Font f = Typeface.regular(dp(12), 0);
        Typeface.drawCentered(g, f, "Sets", x, y + dp(12), Ink.TEXT_MID, false);
        float left = x + Typeface.width(g, f, "Sets") + dp(10);
        float cx = left;
        for (String title : sets) {
            float cw = Typeface.width(g, f, title) + dp(16);
            if (cx > left && cx + cw > x + w) {
                cx = left;
                y += dp(24 + 4);
            }
            cx += lineChip(g, "set:" + title, title, cx, y, cw, host.pieces().bundleWorn(title), false,
                    () -> host.wardrobe().clickSet(title)) + dp(4);
        }
        return y + dp(24) + dp(14);
    }

    private void paintRows(Graphics2D g, List<Row> rows, float x, float top, float w, String empty) {
        float cardBottom = list[1] + list[3];
        float total = 0;
        for (Row r : rows) {
            total += rowHeight(r);
        }
        float h = Math.min(cardBottom - top, dp(16) + Math.max(total, dp(56)));
        Ink.card(g, x, top, w, h, dp(20), hairline());
        if (rows.isEmpty()) {
            Typeface.drawCentered(g, Typeface.regular(dp(14), 0), empty, x + dp(20), top + dp(30), Ink.TEXT_LOW, false);
            return;
        }
        float y = top + dp(8);
        for (int i = 0; i < rows.size() && y + rowHeight(rows.get(i)) <= top + h; i++) {
            Row r = rows.get(i);
            if (i > 0) {
                Ink.fillRound(g, x + dp(16), y, w - dp(32), hairline(), 0, Ink.BORDER);
            }
            double hv = hover("row:" + r.id(), x, y, w, dp(56));
            if (hv > 0.003) {
                Ink.fillRound(g, x + dp(6), y, w - dp(12), dp(56), dp(10), Ink.fade(Ink.ROW_HOVER, hv));
            }
            float tile = dp(46);
            Ink.fillRound(g, x + dp(14), y + dp(5), tile, tile, dp(10), Ink.CHIP_BG);
            Ink.strokeRound(g, x + dp(14), y + dp(5), tile, tile, dp(10), hairline(), Ink.ICON_TILE_RING);
            float right = x + w - dp(20);
            float controlX = right;
            if ("toggle".equals(r.control())) {
                controlX = right - dp(Chrome.SWITCH_W);
                Chrome.toggle(g, controlX, y + dp(28) - dp(Chrome.SWITCH_H) / 2, s,
                        tween("equip:" + r.id(), r.on() ? 1 : 0, Motion.NAV, Motion.Curve.EASE), 0, hairline());
            } else if (r.control() != null) {
                controlX = right - dp(56);
                Chrome.choiceChip(g, controlX, y + dp(16), dp(56), dp(24), r.on(), hairline());
                Typeface.drawCentered(g, Typeface.regular(dp(12), 0), r.control(), controlX + dp(28), y + dp(28),
                        Chrome.choiceLabel(r.on()), true);
                if (r.chip() != null) {
                    targets.add(new Target("chip:" + r.id(), new float[] {controlX, y + dp(16), dp(56), dp(24)},
                            r.chip()));
                }
            }
            if (r.piece() != null && !r.piece().stub()) {
                controlX = pieceChips(g, r.piece(), controlX, y);
            }
            Font name = Typeface.medium(dp(14), 0);
            float nx = x + dp(14) + tile + dp(12);
            float room = controlX - dp(10) - nx;
            String shown = Typeface.fit(name, r.name(), room);
            Typeface.drawCentered(g, name, shown, nx, y + dp(28), Ink.HEADING, false);
            Font noteFont = Typeface.regular(dp(12), 0);
            float noteX = nx + Typeface.width(g, name, shown) + dp(8);
            if (!r.note().isEmpty() && noteX + Typeface.width(g, noteFont, r.note()) <= controlX - dp(10)) {
                Typeface.drawCentered(g, noteFont, r.note(), noteX, y + dp(28), Ink.TEXT_LOW, false);
            }
            targets.add(new Target("row:" + r.id(), new float[] {x, y, w, dp(56)}, r.click()));
            rowPreview(r, i, x + dp(14), y + dp(5), tile);
            if (!r.options().isEmpty()) {
                piecePanel(g, r, x, y + dp(56), w);
            }
            y += rowHeight(r);
        }
    }

    /** Registers a row's preview (its piece alone, or its emote on the own loadout) and frames its tile. */
    private void rowPreview(Row r, int i, float tx, float ty, float tile) {
        int n = i + 1;
        if (r.piece() != null) {
            int id = PREVIEW_ROWS - n;
            java.util.Map<String, String> only = java.util.Map.of(r.piece().slot(), r.piece().id());
            register(id, only, null);
            float[] f = framing(r.piece().slot());
            addPreview(id, only, null, f[2], i, 8, f[0], f[1], tx, ty, tx + tile, ty + tile);
        } else if (r.emote() != null) {
            int id = PREVIEW_EMOTES - n;
            java.util.Map<String, String> own = ownLoadout();
            register(id, own, r.emote());
            addPreview(id, own, r.emote(), 197, FIXED_YAW, 6, 0.4f, BODY_CENTRE, tx, ty, tx + tile, ty + tile);
        }
    }

    /** A 24 dp chip of a wardrobe row, vertically centred on the base height, with its click target. */
    private void rowChip(Graphics2D g, String key, String label, float cx, float y, float w, boolean on,
                         Runnable action) {
        Chrome.choiceChip(g, cx, y + dp(16), w, dp(24), on, hairline());
        Typeface.drawCentered(g, Typeface.regular(dp(12), 0), label, cx + w / 2, y + dp(28), Chrome.choiceLabel(on),
                true);
        targets.add(new Target(key, new float[] {cx, y + dp(16), w, dp(24)}, action));
    }

    /**
     * The "L"/"R" pair of a sided piece, ending 14 dp left of the equip toggle, and the "React" chip of a
     * reactive one, 14 dp left of the toggle or 10 dp left of the pair; returns the leftmost chip's x.
     */
    private float pieceChips(Graphics2D g, WardrobeModel.Piece p, float toggleX, float y) {
        WardrobeModel model = host.wardrobe();
        float left = toggleX;
        if (p.sided()) {
            String side = model.side(p);
            float rx = toggleX - dp(14) - dp(26);
            float lx = rx - dp(4) - dp(26);
            rowChip(g, "side:" + p.id() + ":left", "L", lx, y, dp(26), side.equals("left"),
                    () -> model.chooseSide(p, "left"));
            rowChip(g, "side:" + p.id() + ":right", "R", rx, y, dp(26), side.equals("right"),
                    () -> model.chooseSide(p, "right"));
            left = lx;
        }
        if (p.reactive()) {
            float cx = (p.sided() ? left - dp(10) : toggleX - dp(14)) - dp(56);
            rowChip(g, "react:" + p.id(), "React", cx, y, dp(56), model.reacts(p), () -> model.toggleReact(p));
            left = cx;
        }
        return left;
    }

    private void paintWardrobe(Graphics2D g) {
        paintStage(g, "Preview");
        float[] xw = new float[2];
        float y = column(g, slot.substring(0, 1).toUpperCase(Locale.ROOT) + slot.substring(1),
                "Pick one \u2014 it equips instantly.", xw);
        y = fitsLine(g, xw[0], y, xw[1]);
        y = setsLine(g, xw[0], y, xw[1]);
        List<Row> rows = new ArrayList<>();
        for (WardrobeModel.Piece p : host.pieces().listed(slot)) {
            boolean worn = host.pieces().equipped(slot).map(p.id()::equals).orElse(false);
            String bundle = host.pieces().bundleOf(p.id());
            String note;
            if (p.stub() && !p.fetchable()) {
                note = p.release().isEmpty() ? "Coming" : "Coming with " + p.release();
            } else if (p.stub()) {
                note = bundle.isEmpty() ? "Loading" : bundle + "  \u00b7  Loading";
            } else {
                note = bundle;
            }
            List<WardrobeModel.PieceOption> options = worn && !p.stub() ? host.pieces().options(p.id()) : List.of();
            rows.add(new Row(WardrobeModel.prettyName(p.id()), note, p.stub() ? null : "toggle", worn, p.id(), () -> {
                host.wardrobe().clickRow(p);
                noteStatus(host.wardrobe().status());
            }, null, options, p, null));
        }
        paintRows(g, rows, xw[0], y, xw[1], "No cosmetics yet.");
    }

    private void paintEmotes(Graphics2D g) {
        List<WardrobeModel.ListedEmote> listed = host.emotes().category(emoteCategory);
        if (stageEmote == null || listed.stream().noneMatch(e -> e.id().equals(stageEmote))) {
            stageEmote = listed.isEmpty() ? null : listed.get(0).id();
        }
        paintStage(g, "Stage");
        float[] xw = new float[2];
        float y = column(g, emoteCategory.equals("dance") ? "Dances" : "Gestures",
                "Click one to play it \u2014 hold B in game for the wheel.", xw) + dp(4);
        List<Row> rows = new ArrayList<>();
        for (WardrobeModel.ListedEmote e : listed) {
            String note = e.available() ? "" : e.release().isEmpty() ? "Coming" : "Coming with " + e.release();
            rows.add(new Row(e.name(), note, e.available() ? "Wheel" : null, host.emotes().onWheel(e.id()), e.id(),
                    () -> {
                        if (host.wardrobe().clickEmote(e)) {
                            close();
                        } else {
                            noteStatus(host.wardrobe().status());
                        }
                    }, () -> host.wardrobe().clickWheelChip(e), List.of(), null, e.id()));
        }
        paintRows(g, rows, xw[0], y, xw[1], "No emotes yet.");
    }

    private void paintStatus(Graphics2D g, String text) {
        Font f = Typeface.regular(dp(12), 0);
        float w = Math.min(list[2], Typeface.width(g, f, text) + dp(36));
        float h = dp(30);
        float x = list[0] + (list[2] - w) / 2;
        float y = list[1] + list[3] - dp(30) - h;
        Ink.fillPill(g, x, y, w, h, Ink.CARD_HOVER);
        Ink.strokePill(g, x, y, w, h, hairline(), Ink.CARD_BORDER);
        Ink.topHighlight(g, x, y, w, h, h / 2, hairline(), Ink.fade(Ink.PILL_TOP, 0.37));
        Typeface.drawCentered(g, f, text, x + w / 2, y + h / 2, Ink.SUBTITLE, true);
    }
}
