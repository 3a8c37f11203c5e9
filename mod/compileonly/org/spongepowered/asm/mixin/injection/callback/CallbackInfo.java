package org.spongepowered.asm.mixin.injection.callback;

public class CallbackInfo {
    public CallbackInfo(String name, boolean cancellable) {}

    public String getId() {
        throw new UnsupportedOperationException("compile-only");
    }

    public final boolean isCancellable() {
        throw new UnsupportedOperationException("compile-only");
    }

    public final boolean isCancelled() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void cancel() {
        throw new UnsupportedOperationException("compile-only");
    }
}
