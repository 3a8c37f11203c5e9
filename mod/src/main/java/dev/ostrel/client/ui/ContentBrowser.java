package dev.ostrel.client.ui;

import dev.ostrel.client.packs.Browse;
import dev.ostrel.client.packs.BrowseHit;
import dev.ostrel.client.slate.Chrome;
import dev.ostrel.client.slate.Drawn;
import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.SlateWindow;
import dev.ostrel.client.slate.Typeface;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Optional;
import java.util.function.Function;

/**
 * The floating window both pack screens share: the "Installed" and "Find new" tabs, and on "Find new" the
 * site search with its sort and filter chips, result cards, "Add" buttons and their progress.
 */
public abstract class ContentBrowser<H extends BrowseHit> extends SlateWindow implements Drawn {
    public enum Tab { INSTALLED, FIND }

    /** Which kind of pack the window browses: its texts and the folder's count. */
    public record Words(String title, String plural, String findSub, String installingSub, String doneSub) {}

    protected final Browse<H> browse;
    protected final Words words;
    protected final Function<String, Optional<BufferedImage>> remoteIcon;
    protected Tab tab = Tab.INSTALLED;
    protected float[] body = new float[4];
    private final List<float[]> addButtons = new ArrayList<>();
    private final List<H> shownHits = new ArrayList<>();
    private float[] installedTab = new float[4];
    private float[] findTab = new float[4];
    private float[] searchRect = new float[4];
    private final List<float[]> sortChips = new ArrayList<>();
    private final List<float[]> tagChips = new ArrayList<>();
    private boolean closed;

    protected ContentBrowser(Browse<H> browse, Words words, Function<String, Optional<BufferedImage>> remoteIcon) {
        this.browse = browse;
        this.words = words;
        this.remoteIcon = remoteIcon;
    }

    public Tab tab() {
        return tab;
    }

    @Override
    public boolean closed() {
        return closed;
    }

    public void showTab(Tab t) {
        tab = t;
        if (t == Tab.FIND && browse.status() == Browse.Status.IDLE) {
            browse.search(query, browse.sort(), browse.tag());
        }
    }

    /** The number the "Installed — n" tab shows. */
    protected abstract int installedCount();

    /** Paints the "Installed" tab's content inside {@code body}. */
    protected abstract void paintInstalled(Graphics2D g);

    /** A click on the "Installed" tab's content; true when it was handled. */
    protected abstract boolean clickInstalled(double px, double py);

    protected void onClose() {}

    @Override
    public void layout(int fbWidth, int fbHeight, int gui) {
        measureWindow(fbWidth, fbHeight, gui);
        float top = wy + dp(Chrome.TITLE_BAR) + dp(8);
        float x = wx + dp(28);
        float w = ww - dp(56);
        body = new float[] {x, top + dp(48), w, wy + wh - dp(24) - (top + dp(48))};
    }

    public void click(double px, double py) {
        if (overClose(px, py)) {
            close();
            return;
        }
        if (hit(px, py, installedTab[0], installedTab[1], installedTab[2], installedTab[3])) {
            showTab(Tab.INSTALLED);
            return;
        }
        if (hit(px, py, findTab[0], findTab[1], findTab[2], findTab[3])) {
            showTab(Tab.FIND);
            return;
        }
        if (tab == Tab.INSTALLED) {
            clickInstalled(px, py);
            return;
        }
        Browse.Sort[] sorts = Browse.Sort.values();
        for (int i = 0; i < sortChips.size(); i++) {
            float[] r = sortChips.get(i);
            if (hit(px, py, r[0], r[1], r[2], r[3])) {
                browse.search(query, sorts[i], browse.tag());
                return;
            }
        }
        for (int i = 0; i < tagChips.size(); i++) {
            float[] r = tagChips.get(i);
            if (hit(px, py, r[0], r[1], r[2], r[3])) {
                Browse.Tag t = browse.tags().get(i);
                browse.search(query, browse.sort(), t.equals(browse.tag()) ? null : t);
                return;
            }
        }
        for (int i = 0; i < addButtons.size(); i++) {
            float[] r = addButtons.get(i);
            if (hit(px, py, r[0], r[1], r[2], r[3])) {
                browse.install(shownHits.get(i));
                return;
            }
        }
    }


    @Override
    public void press(double x, double y) {
        click(x, y);
    }

    /** Enter runs the search; the other keys edit it. */
    @Override
    public void key(int key, boolean ctrl, boolean shift, double x, double y) {
        if (key == dev.ostrel.client.platform.ScreenPort.KEY_ENTER) {
            enter();
        } else {
            super.key(key, ctrl, shift, x, y);
        }
    }

    /** Enter in the search field runs the search. */
    public void enter() {
        browse.search(query, browse.sort(), browse.tag());
    }

    @Override
    protected void close() {
        if (!closed) {
            closed = true;
            browse.unbind();
            onClose();
        }
    }

    @Override
    public void paint(Graphics2D g) {
        paintFrame(g, words.title().toUpperCase(Locale.ROOT));
        float top = wy + dp(Chrome.TITLE_BAR) + dp(8);
        float x = wx + dp(28);
        Font f = Typeface.medium(dp(13), 0);
        String inst = "Installed \u2014 " + installedCount();
        float iw = Typeface.width(g, f, inst) + dp(28);
        float fw = Typeface.width(g, f, "Find new") + dp(28);
        float h = dp(34);
        Ink.fillPill(g, x, top, iw + fw + dp(8), h + dp(8), Ink.TABS_BAR);
        installedTab = new float[] {x + dp(4), top + dp(4), iw, h};
        findTab = new float[] {x + dp(4) + iw, top + dp(4), fw, h};
        float[] on = tab == Tab.INSTALLED ? installedTab : findTab;
        Ink.fillPill(g, on[0], on[1], on[2], on[3], Ink.TABS_PILL);
        Ink.topHighlight(g, on[0], on[1], on[2], on[3], on[3] / 2, hairline(), Ink.PILL_TOP);
        Typeface.drawCentered(g, f, inst, installedTab[0] + iw / 2, top + dp(4) + h / 2,
                tab == Tab.INSTALLED ? Ink.TABS_TEXT_ACTIVE : Ink.TABS_TEXT, true);
        Typeface.drawCentered(g, f, "Find new", findTab[0] + fw / 2, top + dp(4) + h / 2,
                tab == Tab.FIND ? Ink.TABS_TEXT_ACTIVE : Ink.TABS_TEXT, true);
        if (tab == Tab.INSTALLED) {
            paintInstalled(g);
        } else {
            paintFind(g);
        }
        paintClose(g);
    }

    private void paintFind(Graphics2D g) {
        float x = body[0];
        float y = body[1];
        float w = body[2];
        searchRect = new float[] {x, y, Math.min(dp(420), w), dp(SEARCH_H)};
        searchField(g, x, y, searchRect[2], query, "Search Modrinth\u2026", false);
        Font chip = Typeface.regular(dp(12), 0);
        float cx = x + searchRect[2] + dp(12);
        sortChips.clear();
        for (Browse.Sort sort : Browse.Sort.values()) {
            float cw = Typeface.width(g, chip, sort.label) + dp(24);
            boolean sel = browse.sort() == sort;
            Chrome.choiceChip(g, cx, y + dp(7), cw, dp(28), sel, hairline());
            Typeface.drawCentered(g, chip, sort.label, cx + cw / 2, y + dp(21), Chrome.choiceLabel(sel), true);
            sortChips.add(new float[] {cx, y + dp(7), cw, dp(28)});
            cx += cw + dp(6);
        }
        float ty = y + dp(SEARCH_H) + dp(10);
        float tx = x;
        tagChips.clear();
        for (Browse.Tag t : browse.tags()) {
            float cw = Typeface.width(g, chip, t.label()) + dp(16);
            if (tx + cw > x + w) {
                tx = x;
                ty += dp(28);
            }
            boolean sel = t.equals(browse.tag());
            Chrome.choiceChip(g, tx, ty, cw, dp(24), sel, hairline());
            Typeface.drawCentered(g, chip, t.label(), tx + cw / 2, ty + dp(12), Chrome.choiceLabel(sel), true);
            tagChips.add(new float[] {tx, ty, cw, dp(24)});
            tx += cw + dp(4);
        }
        float listTop = ty + dp(24) + dp(14);
        addButtons.clear();
        shownHits.clear();
        Browse.Status st = browse.status();
        if (st == Browse.Status.LOADING || st == Browse.Status.IDLE) {
            Typeface.drawCentered(g, Typeface.regular(dp(13), 0), "Searching\u2026", x + w / 2, listTop + dp(40),
                    Ink.TEXT_MID, true);
            return;
        }
        if (st == Browse.Status.ERROR) {
            emptyCard(g, x, listTop, w, "Modrinth is unreachable", "Check your connection, then search again.");
            return;
        }
        List<H> hits = browse.results();
        if (hits.isEmpty()) {
            emptyCard(g, x, listTop, w, "No " + words.plural() + " found for \u201c" + browse.query().trim()
                    + "\u201d", "Try another search or a different filter.");
            return;
        }
        int cols = w >= dp(760) ? 2 : 1;
        float gap = dp(12);
        float cardW = (w - gap * (cols - 1)) / cols;
        float cardH = dp(88);
        float bottom = body[1] + body[3];
        for (int i = 0; i < hits.size(); i++) {
            float cxx = x + (i % cols) * (cardW + gap);
            float cyy = listTop + (i / cols) * (cardH + gap);
            if (cyy + cardH > bottom) {
                break;
            }
            paintHit(g, hits.get(i), cxx, cyy, cardW, cardH);
        }
    }

    private void emptyCard(Graphics2D g, float x, float y, float w, String title, String sub) {
        Ink.card(g, x, y, w, dp(72), dp(20), hairline());
        Typeface.drawCentered(g, Typeface.regular(dp(13), 0), title, x + dp(20), y + dp(28), Ink.SUBTITLE, false);
        Typeface.drawCentered(g, Typeface.regular(dp(12), 0), sub, x + dp(20), y + dp(50), Ink.TEXT_LOW, false);
    }

    /** A count as the cards show it: 1234 → "1.2k", 2500000 → "2.5M". */
    public static String count(long n) {
        if (n < 1000) {
            return Long.toString(n);
        }
        double v = n >= 1_000_000 ? n / 1e6 : n / 1e3;
        String t = String.format(Locale.ROOT, v < 10 ? "%.1f" : "%.0f", v);
        if (t.endsWith(".0")) {
            t = t.substring(0, t.length() - 2);
        }
        return t + (n >= 1_000_000 ? "M" : "k");
    }

    /** The monogram drawn while an icon is missing: the title's first letter or digit, else "?". */
    public static String monogram(String title) {
        for (int i = 0; i < title.length(); i++) {
            if (Character.isLetterOrDigit(title.charAt(i))) {
                return title.substring(i, i + 1).toUpperCase(Locale.ROOT);
            }
        }
        return "?";
    }

    protected void icon(Graphics2D g, Optional<BufferedImage> img, String title, float x, float y, float size) {
        Ink.fillRound(g, x, y, size, size, dp(10), Ink.SURFACE_2);
        if (img.isPresent()) {
            var clip = g.getClip();
            g.clip(Ink.round(x, y, size, size, dp(10)));
            g.drawImage(img.get(), Math.round(x), Math.round(y), Math.round(size), Math.round(size), null);
            g.setClip(clip);
        } else {
            Typeface.drawCentered(g, Typeface.semibold(size * 0.42f, 0), monogram(title), x + size / 2, y + size / 2,
                    Ink.TEXT_MID, true);
        }
        Ink.strokeRound(g, x, y, size, size, dp(10), hairline(), Ink.ICON_TILE_RING);
    }

    private void paintHit(Graphics2D g, H hit, float x, float y, float w, float h) {
        Ink.card(g, x, y, w, h, dp(16), hairline());
        float size = dp(56);
        icon(g, remoteIcon.apply(hit.iconUrl), hit.title, x + dp(16), y + (h - size) / 2, size);
        Font label = Typeface.regular(dp(13), 0);
        String button = switch (hit.state) {
            case WORKING -> hit.progress > 0 ? "Adding\u2026 " + hit.progress + "%" : "Adding\u2026";
            case DONE -> "Added";
            case FAILED -> "Try again";
            case NONE -> "Add";
        };
        float bw = Typeface.width(g, label, button) + dp(28);
        float bx = x + w - dp(16) - bw;
        float by = y + (h - dp(32)) / 2;
        pillButton(g, button, bx, by, bw, dp(32), hit.state == BrowseHit.InstallState.DONE ? 1 : 0);
        if (hit.state == BrowseHit.InstallState.NONE || hit.state == BrowseHit.InstallState.FAILED) {
            addButtons.add(new float[] {bx, by, bw, dp(32)});
            shownHits.add(hit);
        }
        float tx = x + dp(16) + size + dp(14);
        float room = bx - dp(12) - tx;
        Font title = Typeface.medium(dp(14), 0);
        Typeface.drawCentered(g, title, Typeface.fit(title, hit.title, room), tx, y + dp(24), Ink.HEADING, false);
        Font small = Typeface.regular(dp(12), 0);
        String by0 = (hit.author.isEmpty() ? "" : "by " + hit.author + " \u00b7 ") + count(hit.downloads)
                + " downloads";
        Typeface.drawCentered(g, small, Typeface.fit(small, by0, room), tx, y + dp(44), Ink.TEXT_LOW, false);
        String desc = hit.description.isEmpty() ? "No description." : hit.description;
        Typeface.drawCentered(g, small, Typeface.fit(small, desc, room), tx, y + dp(64), Ink.TEXT_MID, false);
    }
}
