package net.minecraft.network.chat;

import java.util.ArrayList;
import java.util.List;

/** The stand-in's text: its own text (a literal, or a translation key) and style, then its appended parts in order. */
public class MutableComponent implements Component {
    /** A literal text's contents. */
    private record Literal(String text) implements ComponentContents {}

    private final String text;
    private final ComponentContents contents;
    private Style style = Style.EMPTY;
    private final List<Component> siblings = new ArrayList<>();

    private MutableComponent() {
        this("");
    }

    MutableComponent(String text) {
        this(text, new Literal(text));
    }

    MutableComponent(String text, ComponentContents contents) {
        this.text = text;
        this.contents = contents;
    }

    @Override
    public ComponentContents getContents() {
        return contents;
    }

    @Override
    public String getString() {
        StringBuilder sb = new StringBuilder(text);
        for (Component c : siblings) {
            sb.append(c.getString());
        }
        return sb.toString();
    }

    public MutableComponent append(Component sibling) {
        siblings.add(sibling);
        return this;
    }

    public MutableComponent withStyle(Style style) {
        this.style = style;
        return this;
    }
}
