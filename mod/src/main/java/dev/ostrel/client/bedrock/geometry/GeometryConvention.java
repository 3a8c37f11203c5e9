package dev.ostrel.client.bedrock.geometry;

/** Conversions from file units (16 per block, Y up, feet at 0) to the game's model space (Y down, feet at 24). */
public final class GeometryConvention {
    public static final float UNITS_PER_BLOCK = 16f;
    public static final float MODEL_Y_ORIGIN = 24f;
    static final float DEG = 0.017453292f;

    private GeometryConvention() {}

    public static float posX(float x) {
        return x;
    }

    public static float posY(float y) {
        return MODEL_Y_ORIGIN - y;
    }

    public static float posZ(float z) {
        return z;
    }

    public static float deltaX(float x) {
        return x;
    }

    public static float deltaY(float y) {
        return -y;
    }

    public static float deltaZ(float z) {
        return z;
    }

    public static float rotX(float degrees) {
        return -degrees * DEG;
    }

    public static float rotY(float degrees) {
        return degrees * DEG;
    }

    public static float rotZ(float degrees) {
        return -degrees * DEG;
    }

    public static float normalY(float y) {
        return -y;
    }
}
