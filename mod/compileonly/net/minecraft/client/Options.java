package net.minecraft.client;

import java.util.List;
import net.minecraft.server.level.ParticleStatus;

public class Options {
    public final KeyMapping keyUp = null;
    public final KeyMapping keyLeft = null;
    public final KeyMapping keyDown = null;
    public final KeyMapping keyRight = null;
    public final KeyMapping keyJump = null;
    public final KeyMapping keyShift = null;
    public final KeyMapping keySprint = null;
    public boolean hideGui;
    public List<String> resourcePacks;

    private Options() {}

    public OptionInstance<Boolean> enableVsync() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Integer> guiScale() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Integer> biomeBlendRadius() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Integer> cloudRange() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<CloudStatus> cloudStatus() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<GraphicsPreset> graphicsPreset() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Boolean> ambientOcclusion() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<ParticleStatus> particles() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Boolean> entityShadows() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Double> entityDistanceScaling() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Boolean> cutoutLeaves() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Boolean> improvedTransparency() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Integer> weatherRadius() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Integer> renderDistance() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Integer> framerateLimit() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Boolean> fullscreen() {
        throw new UnsupportedOperationException("compile-only");
    }

    public OptionInstance<Boolean> exclusiveFullscreen() {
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
