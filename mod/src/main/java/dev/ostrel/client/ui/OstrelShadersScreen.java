package dev.ostrel.client.ui;

import dev.ostrel.client.packs.ShaderBrowse;
import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.Typeface;
import dev.ostrel.client.video.IrisCompat;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.function.Function;
import java.util.function.Supplier;

/** The shader packs screen: the installed packs to pick from (or off), and the site's shaders to add. */
public final class OstrelShadersScreen extends ContentBrowser<ShaderBrowse.Hit> {
    public static final Words WORDS = new Words("Shaders", "shaders",
            "Fresh shaders, straight from Modrinth. Add installs one and turns it on.",
            "Downloading from Modrinth \u2014 it goes live the moment it lands.",
            "Installed and live. Swap between your packs on the Installed tab.");

    /** The shader loader as this screen needs it. */
    public interface Shaders {
        List<String> installed();

        String current();

        boolean on();

        void pick(String fileName);

        void off();
    }

    private final Shaders shaders;
    private final Runnable onClose;
    /** Where dropped shader packs are copied; null: the screen takes no dropped files. */
    private final java.nio.file.Path dropFolder;
    private final List<Object[]> rows = new ArrayList<>();

    public OstrelShadersScreen(dev.ostrel.client.packs.Browse<ShaderBrowse.Hit> browse, Shaders shaders,
                               Function<String, Optional<BufferedImage>> remoteIcon, Runnable onClose) {
        this(browse, shaders, remoteIcon, onClose, null);
    }

    /** The same, taking ".zip" shader packs dropped on it into {@code dropFolder} (the loader's packs folder). */
    public OstrelShadersScreen(dev.ostrel.client.packs.Browse<ShaderBrowse.Hit> browse, Shaders shaders,
                               Function<String, Optional<BufferedImage>> remoteIcon, Runnable onClose,
                               java.nio.file.Path dropFolder) {
        super(browse, WORDS, remoteIcon);
        this.dropFolder = dropFolder;
        this.shaders = shaders;
        this.onClose = onClose;
        browse.bind(() -> {}, file -> {});
    }

    /** Dropped ".zip" shader packs land in the packs folder; the first of them is switched on. */
    @Override
    public void filesDropped(List<java.nio.file.Path> files) {
        if (dropFolder == null) {
            return;
        }
        List<String> copied = dev.ostrel.client.packs.PackHub.copyDropped(dropFolder, files);
        if (!copied.isEmpty()) {
            shaders.pick(copied.get(0));
            showTab(Tab.INSTALLED);
        }
    }

    @Override
    protected int installedCount() {
        return shaders.installed().size();
    }

    @Override
    protected void onClose() {
        onClose.run();
    }

    @Override
    protected void paintInstalled(Graphics2D g) {
        rows.clear();
        float x = body[0];
        float w = body[2];
        float y = body[1];
        groupTitle(g, "Pick a pack and it applies instantly \u2014 no restart, ever.", x, y);
        List<String> packs = shaders.installed();
        float cy = y + dp(24);
        float rowH = dp(48);
        float h = (packs.size() + 1) * rowH + dp(16);
        Ink.card(g, x, cy, w, h, dp(20), hairline());
        float ry = cy + dp(8);
        row(g, null, "Off \u2014 the world renders vanilla-fast.", !shaders.on(), x, ry, w, rowH);
        ry += rowH;
        for (String p : packs) {
            boolean sel = shaders.on() && p.equals(shaders.current());
            row(g, p, IrisCompat.shown(p), sel, x, ry, w, rowH);
            ry += rowH;
        }
        if (packs.isEmpty()) {
            Typeface.drawCentered(g, Typeface.regular(dp(12), 0),
                    "No shader packs yet \u2014 Find new installs one in a click.", x, ry + dp(20), Ink.TEXT_LOW,
                    false);
        }
    }

    private void row(Graphics2D g, String file, String label, boolean selected, float x, float y, float w, float h) {
        float d = dp(14);
        float dx = x + dp(18);
        float dy = y + (h - d) / 2;
        radioDot(g, dx, dy, d, selected);
        var f = Typeface.medium(dp(14), 0);
        Typeface.drawCentered(g, f, Typeface.fit(f, label, w - dp(140)), dx + d + dp(12), y + h / 2,
                selected ? Ink.HEADING : Ink.TEXT_MID, false);
        if (selected && file != null) {
            tag(g, "Active", x + w - dp(14), y + (h - dp(22)) / 2, dp(22));
        }
        rows.add(new Object[] {file, new float[] {x, y, w, h}});
    }

    @Override
    protected boolean clickInstalled(double px, double py) {
        for (Object[] r : rows) {
            float[] b = (float[]) r[1];
            if (hit(px, py, b[0], b[1], b[2], b[3])) {
                String file = (String) r[0];
                if (file == null) {
                    shaders.off();
                } else {
                    shaders.pick(file);
                }
                return true;
            }
        }
        return false;
    }
}
