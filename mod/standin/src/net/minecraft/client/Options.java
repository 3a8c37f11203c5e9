package net.minecraft.client;

import dev.ostrel.standin.game.StandinClient;
import java.util.ArrayList;
import java.util.List;
import net.minecraft.server.level.ParticleStatus;

/**
 * The stand-in's options: each option instance reads and sets the game's option value of its key (saved
 * to options.txt), with the game's default while options.txt has none.
 */
public class Options {
    private final OptionInstance<Boolean> enableVsync = OptionInstance.toggle("enableVsync", true);
    private final OptionInstance<Integer> guiScale = OptionInstance.whole("guiScale", 0);
    private final OptionInstance<Integer> biomeBlendRadius = OptionInstance.whole("biomeBlendRadius", 2);
    private final OptionInstance<Integer> cloudRange = OptionInstance.whole("cloudRange", 128);
    private final OptionInstance<CloudStatus> cloudStatus = OptionInstance.choice("cloudStatus", CloudStatus.FANCY);
    private final OptionInstance<GraphicsPreset> graphicsPreset =
            OptionInstance.choice("graphicsPreset", GraphicsPreset.FANCY);
    private final OptionInstance<Boolean> ambientOcclusion = OptionInstance.toggle("ambientOcclusion", true);
    private final OptionInstance<ParticleStatus> particles = OptionInstance.choice("particles", ParticleStatus.ALL);
    private final OptionInstance<Boolean> entityShadows = OptionInstance.toggle("entityShadows", true);
    private final OptionInstance<Double> entityDistanceScaling = OptionInstance.number("entityDistanceScaling", 1.0);
    private final OptionInstance<Boolean> cutoutLeaves = OptionInstance.toggle("cutoutLeaves", true);
    private final OptionInstance<Boolean> improvedTransparency = OptionInstance.toggle("improvedTransparency", false);
    private final OptionInstance<Integer> weatherRadius = OptionInstance.whole("weatherRadius", 10);
    private final OptionInstance<Integer> renderDistance = OptionInstance.whole("renderDistance", 12);
    private final OptionInstance<Integer> framerateLimit = OptionInstance.whole("framerateLimit", 120);
    private final OptionInstance<Boolean> fullscreen = OptionInstance.toggle("fullscreen", false);
    private final OptionInstance<Boolean> exclusiveFullscreen = OptionInstance.toggle("exclusiveFullscreen", false);

    /** The game's movement mappings, with the keys they are bound to by default. */
    public final KeyMapping keyUp = KeyMapping.game("key.forward", "W");
    public final KeyMapping keyLeft = KeyMapping.game("key.left", "A");
    public final KeyMapping keyDown = KeyMapping.game("key.back", "S");
    public final KeyMapping keyRight = KeyMapping.game("key.right", "D");
    public final KeyMapping keyJump = KeyMapping.game("key.jump", "Space");
    public final KeyMapping keyShift = KeyMapping.game("key.sneak", "Left Shift");
    public final KeyMapping keySprint = KeyMapping.game("key.sprint", "Left Control");
    /** Whether the player hid the HUD (F1); the GUI of the split form keeps this on its {@code Hud} instead. */
    public boolean hideGui;
    private CameraType cameraType = CameraType.FIRST_PERSON;
    /** The selected resource packs' ids, lowest first, as the options file holds them. */
    public List<String> resourcePacks = new ArrayList<>(
            StandinClient.savedResourcePacks() == null ? List.of() : StandinClient.savedResourcePacks());

    Options() {}

    public OptionInstance<Boolean> enableVsync() {
        return enableVsync;
    }

    public OptionInstance<Integer> guiScale() {
        return guiScale;
    }

    public OptionInstance<Integer> biomeBlendRadius() {
        return biomeBlendRadius;
    }

    public OptionInstance<Integer> cloudRange() {
        return cloudRange;
    }

    public OptionInstance<CloudStatus> cloudStatus() {
        return cloudStatus;
    }

    public OptionInstance<GraphicsPreset> graphicsPreset() {
        return graphicsPreset;
    }

    public OptionInstance<Boolean> ambientOcclusion() {
        return ambientOcclusion;
    }

    public OptionInstance<ParticleStatus> particles() {
        return particles;
    }

    public OptionInstance<Boolean> entityShadows() {
        return entityShadows;
    }

    public OptionInstance<Double> entityDistanceScaling() {
        return entityDistanceScaling;
    }

    public OptionInstance<Boolean> cutoutLeaves() {
        return cutoutLeaves;
    }

    public OptionInstance<Boolean> improvedTransparency() {
        return improvedTransparency;
    }

    public OptionInstance<Integer> weatherRadius() {
        return weatherRadius;
    }

    public OptionInstance<Integer> renderDistance() {
        return renderDistance;
    }

    public OptionInstance<Integer> framerateLimit() {
        return framerateLimit;
    }

    public OptionInstance<Boolean> fullscreen() {
        return fullscreen;
    }

    public OptionInstance<Boolean> exclusiveFullscreen() {
        return exclusiveFullscreen;
    }

    public int getEffectiveRenderDistance() {
        return (int) StandinClient.option("renderDistance", 12);
    }

    public void save() {
        StandinClient.saveOptions(resourcePacks);
    }

    public CameraType getCameraType() {
        return cameraType;
    }

    public void setCameraType(CameraType type) {
        cameraType = type;
    }
}
