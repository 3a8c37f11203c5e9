package dev.ostrel.client.emotes;

/** The render layer of bendy emote limbs. */
public final class EmoteLimbsLayer {
    private EmoteLimbsLayer() {}

    public static final String ID = "brunde:emote_limbs";
}
