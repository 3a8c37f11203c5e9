package net.minecraft.client;

public class Options {
    public final KeyMapping keyUp = null;
    public final KeyMapping keyLeft = null;
    public final KeyMapping keyDown = null;
    public final KeyMapping keyRight = null;
    public final KeyMapping keyJump = null;
    public final KeyMapping keyShift = null;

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

    public CameraType getCameraType() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void setCameraType(CameraType type) {
        throw new UnsupportedOperationException("compile-only");
    }
}
