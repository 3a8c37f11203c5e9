package dev.ostrel.client.modules;

import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import java.util.List;

/** The fuse countdown shown as primed TNT's name tag. */
public final class TntTimer extends Module {
    public static final int CALM = 0xFBFBFB;
    public static final int WARN = 0xF45B5B;
    private static final Label[] CACHE = new Label[601];

    /** A coloured label: text and RGB. */
    public record Label(String text, int rgb) {}

    public TntTimer() {
        super("tnttimer", "TNT Timer", "Fuse countdown above primed TNT. Some servers count a fuse readout as an "
                + "advantage \u2014 pick what happens there.");
    }

    @Override
    protected List<ModuleOption> options() {
        return List.of(ModuleOption.choice("flagged", "On flagged servers", "off", "off", "keep"));
    }

    public static Label label(int fuseTicks) {
        double seconds = Math.max(0, fuseTicks / 20.0);
        int tenths = (int) (seconds * 10 + 0.5);
        if (tenths <= 600) {
            Label l = CACHE[tenths];
            if (l == null) {
                l = build(tenths);
                CACHE[tenths] = l;
            }
            return l;
        }
        return build(tenths);
    }

    private static Label build(int tenths) {
        return new Label((tenths / 10) + "." + (tenths % 10), tenths > 10 ? CALM : WARN);
    }
}
