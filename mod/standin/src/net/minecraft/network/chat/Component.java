package net.minecraft.network.chat;

/** The stand-in's chat text: a literal with a style and the parts appended to it. */
public interface Component {
    String getString();

    static MutableComponent literal(String text) {
        return new MutableComponent(text);
    }
}
