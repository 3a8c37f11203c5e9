package dev.ostrel.client.bedrock.particle;

/** What one particle looks like in a frame (filled by {@link ParticleEmitter#appearance}). */
public final class ParticleAppearance {
    public double x;
    public double y;
    public double z;
    public double sizeX;
    public double sizeY;
    public double rotation;
    public double u0;
    public double v0;
    public double u1 = 1;
    public double v1 = 1;
    public float red = 1;
    public float green = 1;
    public float blue = 1;
    public float alpha = 1;
    public double dirX;
    public double dirY;
    public double dirZ;
    public double age;
    public double lifetime;

    /** ARGB with each channel round(value x 255) clamped to 0..255. */
    public int packedColor() {
        return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
    }

    private static int channel(float v) {
        long c = Math.round(v * 255.0);
        return (int) Math.max(0, Math.min(255, c));
    }
}
