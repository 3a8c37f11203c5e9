package net.minecraft.network.chat.contents;

import net.minecraft.network.chat.ComponentContents;

public class TranslatableContents implements ComponentContents {
    private TranslatableContents() {
        throw new UnsupportedOperationException("compile-only");
    }

    public String getKey() {
        throw new UnsupportedOperationException("compile-only");
    }
}
