package dev.ostrel.client.hook;

import dev.ostrel.client.perf.GuiItemResolveCache;
import java.util.function.Supplier;

/** Per-tick cache of resolved item models for GUI items. */
public final class GuiGraphicsExtractorItemHook {
    private GuiGraphicsExtractorItemHook() {}

    public static <T> T updateForTopItem(Object itemKey, Supplier<T> resolve) {
        return GuiItemResolveCache.resolve(itemKey, resolve);
    }
}
