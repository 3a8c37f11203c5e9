package net.minecraft.client.input;

/** The stand-in's typed character: its code point. */
public final class CharacterEvent {
    private final int codepoint;

    private CharacterEvent(int codepoint) {
        this.codepoint = codepoint;
    }

    public String codepointAsString() {
        return Character.toString(codepoint);
    }
}
