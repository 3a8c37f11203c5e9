package net.minecraft.client;

import dev.ostrel.standin.game.StandinClient;

/** The stand-in's options: each option reads and sets the game's option values (saved to options.txt). */
public class Options {
    private final OptionInstance<Double> chatScale = new OptionInstance<>("chatScale");
    private final OptionInstance<Double> chatHeightUnfocused = new OptionInstance<>("chatHeightUnfocused");
    private final OptionInstance<Double> textBackgroundOpacity = new OptionInstance<>("textBackgroundOpacity");
    private final OptionInstance<Double> gamma = new OptionInstance<>("gamma");

    /** The game's movement mappings, with the keys they are bound to by default. */
    public final KeyMapping keyUp = KeyMapping.game("key.forward", "W");
    public final KeyMapping keyLeft = KeyMapping.game("key.left", "A");
    public final KeyMapping keyDown = KeyMapping.game("key.back", "S");
    public final KeyMapping keyRight = KeyMapping.game("key.right", "D");
    public final KeyMapping keyJump = KeyMapping.game("key.jump", "Space");
    public final KeyMapping keyShift = KeyMapping.game("key.sneak", "Left Shift");
    private CameraType cameraType = CameraType.FIRST_PERSON;

    protected Options() {}

    public OptionInstance<Double> chatScale() {
        return chatScale;
    }

    public OptionInstance<Double> chatHeightUnfocused() {
        return chatHeightUnfocused;
    }

    public OptionInstance<Double> textBackgroundOpacity() {
        return textBackgroundOpacity;
    }

    public OptionInstance<Double> gamma() {
        return gamma;
    }

    public int getEffectiveRenderDistance() {
        return (int) StandinClient.option("renderDistance", 12);
    }

    public void save() {
        StandinClient.saveOptions();
    }

    public CameraType getCameraType() {
        return cameraType;
    }

    public void setCameraType(CameraType type) {
        cameraType = type;
    }
}
