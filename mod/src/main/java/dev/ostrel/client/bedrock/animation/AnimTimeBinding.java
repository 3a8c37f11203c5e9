package dev.ostrel.client.bedrock.animation;

import dev.ostrel.client.molang.MolangQueryResolver;

/** Answers q.anim_time with the time of the instance being evaluated and passes everything else on. */
public final class AnimTimeBinding implements MolangQueryResolver {
    private final MolangQueryResolver wrapped;
    private final int animTimeSlot;
    private boolean set;
    private double time;

    public AnimTimeBinding(MolangQueryResolver wrapped, int animTimeSlot) {
        this.wrapped = wrapped == null ? MolangQueryResolver.NONE : wrapped;
        this.animTimeSlot = animTimeSlot;
    }

    public MolangQueryResolver wrapped() {
        return wrapped;
    }

    public void set(double seconds) {
        set = true;
        time = seconds;
    }

    public void clear() {
        set = false;
    }

    @Override
    public double query(int slot) {
        if (slot == animTimeSlot) {
            if (set) {
                return time;
            }
            return wrapped.knows(slot) ? wrapped.query(slot) : 0;
        }
        return wrapped.query(slot);
    }

    @Override
    public boolean knows(int slot) {
        return slot == animTimeSlot || wrapped.knows(slot);
    }
}
