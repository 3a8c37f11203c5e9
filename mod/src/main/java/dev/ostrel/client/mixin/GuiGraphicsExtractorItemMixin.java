package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.GuiItemResolveCache;
import java.util.function.Supplier;

/** Per-tick cache of resolved item models for GUI items. */
public final class GuiGraphicsExtractorItemMixin {
    private GuiGraphicsExtractorItemMixin() {}

    public static <T> T ostrel$updateForTopItem(Object itemKey, Supplier<T> resolve) {
        return GuiItemResolveCache.resolve(itemKey, resolve);
    }
}
