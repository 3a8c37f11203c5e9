package dev.ostrel.client.hook;

import dev.ostrel.client.modules.NameTags;
import java.util.Locale;
import java.util.Optional;

/** Turns a primed TNT's name tag into its fuse countdown while the module is on. */
public final class TntRendererHook {
    private TntRendererHook() {}

    public static Optional<String> extractRenderState(int fuseTicks) {
        if (!NameTags.tntTimer()) {
            return Optional.empty();
        }
        return Optional.of(String.format(Locale.ROOT, "%.1fs", Math.max(0, fuseTicks) / 20.0));
    }
}
