package dev.ostrel.client.cosmetics.data;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.TextureRegistry;
import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import javax.imageio.ImageIO;

/** Uploads cosmetic images as game textures, expanding animated sheets into one texture per frame. */
public final class DataTextures {
    public static final int MAX_TEXTURE_SIZE = 4096;
    public static final int MAX_EXPANDED_FRAMES = 512;
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private final TextureRegistry sink;

    public DataTextures(TextureRegistry sink) {
        this.sink = sink;
    }

    public static String identifier(String id, String file) {
        String f = file.toLowerCase(Locale.ROOT).replaceAll("[^a-z0-9_./-]", "_");
        return "brunde:cosmetics/" + id + "/" + f;
    }

    /** Decodes an image only after its header passed the size check. */
    public static BufferedImage decode(byte[] bytes, int maxW, int maxH, String label) throws IOException {
        PngHeader.require(bytes, maxW, maxH, label);
        BufferedImage img = ImageIO.read(new ByteArrayInputStream(bytes));
        if (img == null) {
            throw new IOException(label + ": not a readable image");
        }
        return img;
    }

    public String register(String id, String file, byte[] bytes) throws IOException {
        BufferedImage img = decode(bytes, MAX_TEXTURE_SIZE, MAX_TEXTURE_SIZE, "cosmetic sheet " + id + "/" + file);
        String tex = identifier(id, file);
        upload(tex, img.getWidth(), img.getHeight(), img.getRGB(0, 0, img.getWidth(), img.getHeight(), null, 0,
                img.getWidth()));
        return tex;
    }

    public List<String> registerFrames(String id, String file, byte[] bytes, int frameHeight, int frameTime,
            boolean interpolate) throws IOException {
        BufferedImage img = decode(bytes, MAX_TEXTURE_SIZE, MAX_TEXTURE_SIZE, "cosmetic sheet " + id + "/" + file);
        int w = img.getWidth();
        int frames = TextureFrames.frameCount(img.getHeight(), frameHeight);
        if (frames == 1) {
            String tex = identifier(id, file);
            upload(tex, w, img.getHeight(), img.getRGB(0, 0, w, img.getHeight(), null, 0, w));
            return List.of(tex);
        }
        int steps = interpolate ? Math.max(1, frameTime) : 1;
        if ((long) frames * steps > MAX_EXPANDED_FRAMES) {
            throw new IOException("cosmetic sheet " + id + "/" + file + " expands to " + (frames * steps) + " textures ("
                    + frames + " frames × frametime " + frameTime + ") — the limit is 512");
        }
        int[][] framePixels = new int[frames][];
        for (int i = 0; i < frames; i++) {
            framePixels[i] = img.getRGB(0, i * frameHeight, w, frameHeight, null, 0, w);
        }
        List<String> out = new ArrayList<>();
        for (int i = 0; i < frames; i++) {
            for (int s = 0; s < steps; s++) {
                int[] px = framePixels[i];
                String name = file + ".f" + i;
                if (s > 0) {
                    int[] next = framePixels[(i + 1) % frames];
                    double weight = TextureFrames.blend(s, frameTime);
                    int[] mixed = new int[px.length];
                    for (int k = 0; k < px.length; k++) {
                        mixed[k] = TextureFrames.mix(px[k], next[k], weight);
                    }
                    px = mixed;
                    name = name + "s" + s;
                }
                String tex = identifier(id, name);
                upload(tex, w, frameHeight, px);
                out.add(tex);
            }
        }
        return out;
    }

    private void upload(String tex, int w, int h, int[] argb) {
        sink.register(tex, w, h, argb);
        LOG.debug("Ostrel data cosmetics: texture {} ({}x{})", tex, w, h);
    }
}
