package net.minecraft.network.chat;

import java.util.ArrayList;
import java.util.List;

/** The stand-in's literal text: its own text and style, then its appended parts in order. */
public class MutableComponent implements Component {
    private final String text;
    private Style style = Style.EMPTY;
    private final List<Component> siblings = new ArrayList<>();

    protected MutableComponent() {
        this("");
    }

    MutableComponent(String text) {
        this.text = text;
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
