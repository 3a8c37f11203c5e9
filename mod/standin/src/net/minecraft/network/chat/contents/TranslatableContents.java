package net.minecraft.network.chat.contents;

import net.minecraft.network.chat.ComponentContents;

/** A text by its translation key; the stand-in has no language, so it reads as its key. */
public class TranslatableContents implements ComponentContents {
    private final String key;

    private TranslatableContents(String key) {
        this.key = key;
    }

    public String getKey() {
        return key;
    }
}
