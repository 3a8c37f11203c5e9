package dev.ostrel.client.cosmetics.data;

/** Frame arithmetic of animated sheets. */
public final class TextureFrames {
    private TextureFrames() {}

    public static int frameCount(int sheetHeight, int frameHeight) {
        if (sheetHeight > 0 && frameHeight > 0 && sheetHeight % frameHeight == 0) {
            return Math.max(1, sheetHeight / frameHeight);
        }
        return 1;
    }

    public static int ticksPerTexture(int frames, int frameTime, boolean interpolate) {
        return frames <= 1 || interpolate ? 1 : Math.max(1, frameTime);
    }

    public static int expandedCount(int frames, int frameTime, boolean interpolate) {
        if (frames <= 1) {
            return 1;
        }
        return interpolate ? frames * Math.max(1, frameTime) : frames;
    }

    public static int frameIndex(long tick, int ticksPerTexture, int textures) {
        if (textures <= 1) {
            return 0;
        }
        return (int) Math.floorMod(Math.floorDiv(tick, Math.max(1, ticksPerTexture)), (long) textures);
    }

    public static double blend(int step, int frameTime) {
        int f = Math.max(1, frameTime);
        return Math.floorMod(step, f) / (double) f;
    }

    /** Mixes two packed colours channel by channel with a weight 0..1 toward b. */
    public static int mix(int a, int b, double weight) {
        int w = (int) Math.round(weight * 256);
        int out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int ca = a >>> shift & 0xFF;
            int cb = b >>> shift & 0xFF;
            out |= Math.min(255, (ca * (256 - w) + cb * w + 128) >> 8) << shift;
        }
        return out;
    }
}
