package net.minecraft.network.chat;

import dev.ostrel.standin.game.GameInternals;
import net.minecraft.network.chat.contents.TranslatableContents;

/** The stand-in's chat text: a literal or a translation key, with a style and the parts appended to it. */
public interface Component {
    String getString();

    ComponentContents getContents();

    static MutableComponent literal(String text) {
        return new MutableComponent(text);
    }

    /** A translated text; the stand-in has no language, so it reads as its key. */
    static MutableComponent translatable(String key) {
        return new MutableComponent(key,
                GameInternals.construct(TranslatableContents.class, new Class<?>[] {String.class}, key));
    }
}
