package net.minecraft.client.input;

public final class CharacterEvent {
    private CharacterEvent() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int codepoint() {
        throw new UnsupportedOperationException("compile-only");
    }
}
