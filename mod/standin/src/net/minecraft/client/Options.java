package net.minecraft.client;

import dev.ostrel.standin.game.StandinClient;

/** The stand-in's options: each option reads and sets the game's option values (saved to options.txt). */
public class Options {
    private final OptionInstance<Double> chatScale = new OptionInstance<>("chatScale");
    private final OptionInstance<Double> chatHeightUnfocused = new OptionInstance<>("chatHeightUnfocused");
    private final OptionInstance<Double> textBackgroundOpacity = new OptionInstance<>("textBackgroundOpacity");
    private final OptionInstance<Double> gamma = new OptionInstance<>("gamma");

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
}
