package net.minecraft.network.chat;

public class MutableComponent implements Component {
    private MutableComponent() {}

    @Override
    public String getString() {
        throw new UnsupportedOperationException("compile-only");
    }

    public ComponentContents getContents() {
        throw new UnsupportedOperationException("compile-only");
    }

    public MutableComponent append(Component sibling) {
        throw new UnsupportedOperationException("compile-only");
    }

    public MutableComponent withStyle(Style style) {
        throw new UnsupportedOperationException("compile-only");
    }
}
