package net.minecraft.client;

public final class OptionInstance<T> {
    private OptionInstance() {}

    public T get() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void set(T value) {
        throw new UnsupportedOperationException("compile-only");
    }
}
