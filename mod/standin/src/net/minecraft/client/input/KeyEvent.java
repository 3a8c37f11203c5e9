package net.minecraft.client.input;

/** The stand-in's key event: the key code, scan code and modifier bits. */
public final class KeyEvent {
    private final int key;
    private final int scancode;
    private final int modifiers;

    private KeyEvent() {
        this(0, 0, 0);
    }

    private KeyEvent(int key, int scancode, int modifiers) {
        this.key = key;
        this.scancode = scancode;
        this.modifiers = modifiers;
    }

    public int key() {
        return key;
    }

    public boolean hasControlDown() {
        return (modifiers & 2) != 0;
    }

    public boolean hasShiftDown() {
        return (modifiers & 1) != 0;
    }
}
