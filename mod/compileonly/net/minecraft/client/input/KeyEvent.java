package net.minecraft.client.input;

public final class KeyEvent {
    private KeyEvent() {}

    public int key() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean hasControlDown() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean hasShiftDown() {
        throw new UnsupportedOperationException("compile-only");
    }
}
