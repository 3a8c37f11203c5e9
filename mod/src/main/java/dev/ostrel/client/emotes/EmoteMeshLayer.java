package dev.ostrel.client.emotes;

/** The render layer of the skinned emote mesh. */
public final class EmoteMeshLayer {
    private EmoteMeshLayer() {}

    public static final String ID = "brunde:emote_mesh";
}
