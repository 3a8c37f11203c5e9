package dev.ostrel.client.emotes.engine;

import dev.ostrel.client.emotes.anim.ClipEvent;
import dev.ostrel.client.emotes.anim.EmoteClip;
import dev.ostrel.client.emotes.anim.EmoteEasing;
import dev.ostrel.client.emotes.rig.Rig;
import dev.ostrel.client.emotes.rig.RigPose;
import java.util.ArrayList;
import java.util.List;

/** Plays one clip in ticks: blends in over a base pose, out after a stop, and reports props and fired events. */
public final class EmotePlayer {
    private EmoteClip clip;
    private int[] hints = new int[1];
    private final RigPose scratch = new RigPose();
    private int ticks;
    private int stopTick = -1;
    private boolean atEnd;
    private final List<ClipEvent> activeProps = new ArrayList<>();
    private final List<ClipEvent> fired = new ArrayList<>();

    static float smooth(float x) {
        return EmoteEasing.smooth(x);
    }

    public void start(EmoteClip c) {
        clip = c;
        hints = c.newHints();
        ticks = 0;
        stopTick = -1;
        atEnd = false;
        fired.clear();
        collectProps(0);
        for (ClipEvent e : c.events()) {
            if (!e.isProp() && e.frame() == 0) {
                fired.add(e);
            }
        }
    }

    public void stop() {
        if (clip == null || stopTick >= 0) {
            return;
        }
        stopTick = ticks;
        if (clip.blendOut() <= 0) {
            clear();
        }
    }

    public void clear() {
        clip = null;
        stopTick = -1;
        atEnd = false;
        activeProps.clear();
        fired.clear();
    }

    public float frame(float t) {
        if (clip == null) {
            return 0;
        }
        float len = clip.length();
        if (clip.loop()) {
            float f = t % len;
            return f < 0 ? f + len : f;
        }
        return Math.min(t, len);
    }

    public float weight(float partial) {
        if (clip == null) {
            return 0;
        }
        float t = ticks + partial;
        float w = clip.blendIn() <= 0 ? 1 : smooth(t / clip.blendIn());
        if (stopTick >= 0) {
            w *= clip.blendOut() <= 0 ? 0 : 1 - smooth((t - stopTick) / clip.blendOut());
        }
        return Math.max(0, Math.min(1, w));
    }

    public void tick() {
        fired.clear();
        if (clip == null) {
            return;
        }
        float f0 = frame(ticks);
        ticks++;
        float f1 = frame(ticks);
        float len = clip.length();
        for (ClipEvent e : clip.events()) {
            if (e.isProp()) {
                continue;
            }
            float f = e.frame();
            boolean hit = clip.loop() && f1 < f0 ? (f > f0 && f <= len) || (f >= 0 && f <= f1) : f > f0 && f <= f1;
            if (hit) {
                fired.add(e);
            }
        }
        collectProps(f1);
        if (!clip.loop() && ticks >= len) {
            atEnd = true;
        }
        if (stopTick >= 0 && ticks - stopTick >= clip.blendOut()) {
            // Released: the events of this last tick still count as fired.
            List<ClipEvent> last = new ArrayList<>(fired);
            clear();
            fired.addAll(last);
        }
    }

    private void collectProps(float f) {
        activeProps.clear();
        for (ClipEvent e : clip.events()) {
            if (e.isProp() && f >= e.from() && f <= e.to()) {
                activeProps.add(e);
            }
        }
    }

    /** Evaluates at ticks + partial into out, blended from base by the weight; returns the weight. */
    public float evaluate(float partial, RigPose base, RigPose out) {
        if (clip == null) {
            if (base != null) {
                out.set(base);
            } else {
                out.reset();
            }
            return 0;
        }
        float w = weight(partial);
        clip.evaluate(frame(ticks + partial), scratch, hints);
        if (base == null || w >= 1) {
            out.set(scratch);
        } else if (w <= 0) {
            out.set(base);
        } else {
            for (int i = 0; i < out.loc.length; i++) {
                out.loc[i] = base.loc[i] + (scratch.loc[i] - base.loc[i]) * w;
                out.rot[i] = base.rot[i] + (scratch.rot[i] - base.rot[i]) * w;
                out.scale[i] = base.scale[i] + (scratch.scale[i] - base.scale[i]) * w;
            }
            System.arraycopy(w >= 0.5f ? scratch.visible : base.visible, 0, out.visible, 0, Rig.BONES);
        }
        if (w > 0) {
            for (ClipEvent e : activeProps) {
                if (e.bone() >= 0) {
                    out.visible[e.bone()] = true;
                }
            }
        }
        return w;
    }

    public EmoteClip clip() {
        return clip;
    }

    public boolean playing() {
        return clip != null;
    }

    public boolean stopping() {
        return clip != null && stopTick >= 0;
    }

    public boolean atEnd() {
        return atEnd;
    }

    public boolean finished() {
        return clip == null;
    }

    public int ticks() {
        return ticks;
    }

    public List<ClipEvent> activeProps() {
        return activeProps;
    }

    public List<ClipEvent> fired() {
        return fired;
    }
}
