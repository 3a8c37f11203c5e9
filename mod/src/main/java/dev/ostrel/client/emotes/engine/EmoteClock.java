package dev.ostrel.client.emotes.engine;

import dev.ostrel.client.emotes.anim.EmoteClip;

/** How many ticks a clip joined late is run at once so it is in step with the player who started it. */
public final class EmoteClock {
    private EmoteClock() {}

    public static final int MAX_CATCH_UP = 600;

    public static int catchUp(EmoteClip clip, int elapsed) {
        if (clip == null || elapsed <= 0) {
            return 0;
        }
        float len = clip.length();
        if (!clip.loop()) {
            return (int) Math.min(elapsed, Math.ceil(len));
        }
        if (elapsed <= MAX_CATCH_UP) {
            return elapsed;
        }
        // A long-running loop starts at the right phase with enough whole loops to still blend in.
        double phase = elapsed % len;
        double loops = Math.ceil((clip.blendIn() + 1) / Math.max(len, 1));
        return (int) Math.round(phase + loops * len);
    }
}
