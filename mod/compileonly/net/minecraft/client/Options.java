package net.minecraft.client;

public class Options {
    protected Options() {}

    public OptionInstance<Double> chatScale() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Double> chatHeightUnfocused() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Double> textBackgroundOpacity() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Double> gamma() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getEffectiveRenderDistance() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void save() {
        throw new UnsupportedOperationException("compile-only");
    }
}
