package dev.ostrel.client.perf;

/**
 * Rejects entities that cannot cast into the shadow map before the dispatcher's own test: an entity whose
 * box, widened to at least its position ± 2 and grown by 8 on every side, lies wholly outside the cube of
 * the shadow pass's half-size around the camera. The radius is recomputed for every shadow pass.
 */
public final class ShadowExtractFilter {
    static final double MARGIN = 8;
    static final double DEGENERATE_HALF = 2;

    /** What the filter reads of an entity. */
    public interface Caster {
        /** Never rejected: not ticked yet, a player, leashable, a display entity, the dragon, a hook, lightning. */
        boolean exempt();

        double x();

        double y();

        double z();

        /** The bounding box: min x, y, z, max x, y, z. */
        double minX();

        double minY();

        double minZ();

        double maxX();

        double maxY();

        double maxZ();
    }

    private static volatile double radius = -1;

    private ShadowExtractFilter() {}

    /**
     * The shadow pass's radius in blocks, or -1 for no filtering: half plane × the render-distance
     * multiplier (× the entity-shadow multiplier unless that is exactly 1 or negative); none when the
     * render multiplier is negative, the radius is not positive, or it reaches the render distance.
     */
    public static double radiusFor(double renderMultiplier, double entityMultiplier, double halfPlane,
                                   int renderDistanceChunks) {
        if (renderMultiplier < 0) {
            return -1;
        }
        double m = entityMultiplier == 1 || entityMultiplier < 0 ? renderMultiplier : renderMultiplier * entityMultiplier;
        double r = halfPlane * m;
        if (!(r > 0) || r >= renderDistanceChunks * 16.0) {
            return -1;
        }
        return r;
    }

    /** At the start of a shadow entity extraction; with the switch off there is no filtering. */
    public static void beginExtraction(double passRadius) {
        beginExtraction(passRadius, PerfTweaks.shadowExtractFilter());
    }

    static void beginExtraction(double passRadius, boolean switchOn) {
        radius = switchOn && passRadius > 0 ? passRadius : -1;
    }

    /** No filtering for this pass (the shadow renderer's figures could not be read). */
    public static void beginPass() {
        radius = -1;
    }

    public static double cullRadius() {
        return radius;
    }

    /** Whether the entity is outside the current pass's shadow box around the camera. */
    public static boolean rejectedByShadowBox(Caster e, double camX, double camY, double camZ) {
        double r = radius;
        if (r <= 0 || e.exempt()) {
            return false;
        }
        return outside(Math.min(e.minX(), e.x() - DEGENERATE_HALF), Math.max(e.maxX(), e.x() + DEGENERATE_HALF), camX, r)
                || outside(Math.min(e.minY(), e.y() - DEGENERATE_HALF), Math.max(e.maxY(), e.y() + DEGENERATE_HALF), camY, r)
                || outside(Math.min(e.minZ(), e.z() - DEGENERATE_HALF), Math.max(e.maxZ(), e.z() + DEGENERATE_HALF), camZ, r);
    }

    private static boolean outside(double min, double max, double cam, double r) {
        return max + MARGIN < cam - r || min - MARGIN > cam + r;
    }
}
