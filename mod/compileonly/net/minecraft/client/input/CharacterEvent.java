package net.minecraft.client.input;

public final class CharacterEvent {
    private CharacterEvent() {
        throw new UnsupportedOperationException("compile-only");
    }

    public String codepointAsString() {
        throw new UnsupportedOperationException("compile-only");
    }
}
