package org.spongepowered.asm.mixin.injection.callback;

/** The stand-in's callback of an injection: what the woven code hands the hook, and whether it cancelled. */
public class CallbackInfo {
    private final String name;
    private final boolean cancellable;
    private boolean cancelled;

    public CallbackInfo(String name, boolean cancellable) {
        this.name = name;
        this.cancellable = cancellable;
    }

    public String getId() {
        return name;
    }

    public final boolean isCancellable() {
        return cancellable;
    }

    public final boolean isCancelled() {
        return cancelled;
    }

    public void cancel() {
        if (!cancellable) {
            throw new IllegalStateException("the injection into " + name + " is not cancellable");
        }
        cancelled = true;
    }
}
