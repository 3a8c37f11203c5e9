package dev.ostrel.client.emotes;

import dev.ostrel.client.emotes.anim.EmotePose;

/** A playable emote: its description and the choreography that poses it for a time in ticks. */
public final class Emote {
    public enum Category { DANCE, GESTURE }

    private final String id, name;
    private final Category category;
    private final boolean loops, autoWalk;
    private final float durationTicks;
    private final EmotePose.Choreography choreography;

    public Emote(String id, String name, Category category, boolean loops, float durationTicks, boolean autoWalk,
            EmotePose.Choreography choreography) {
        this.id = id;
        this.name = name;
        this.category = category;
        this.loops = loops;
        this.durationTicks = durationTicks;
        this.autoWalk = autoWalk;
        this.choreography = choreography;
    }

    public String id() {
        return id;
    }

    public String name() {
        return name;
    }

    public Category category() {
        return category;
    }

    public boolean loops() {
        return loops;
    }

    public float durationTicks() {
        return durationTicks;
    }

    public boolean autoWalk() {
        return autoWalk;
    }

    public void pose(EmotePose pose, float t) {
        choreography.pose(pose, t);
    }

    @Override
    public String toString() {
        return id;
    }
}
