package net.minecraft.client.renderer.texture;

import com.mojang.blaze3d.platform.NativeImage;
import java.util.function.Supplier;

/** The stand-in's texture made from an image in memory, with the label it shows in debug output. */
public class DynamicTexture extends AbstractTexture {
    private final Supplier<String> label;
    private final NativeImage image;

    public DynamicTexture(Supplier<String> label, NativeImage image) {
        this.label = label;
        this.image = image;
    }
}
