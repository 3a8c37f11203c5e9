package dev.ostrel.client.emotes.anim;

/**
 * The first-generation emote pose: rotations (radians) and pivots (model pixels) of the six player parts,
 * a drop of the whole body and the bends of the lower arm and leg segments.
 */
public final class EmotePose {
    public float headX, headY, headZ, bodyX, bodyY, bodyZ, rArmX, rArmY, rArmZ, lArmX, lArmY, lArmZ, rLegX, rLegY,
            rLegZ, lLegX, lLegY, lLegZ;
    public float headPX, headPY, headPZ, bodyPX, bodyPY, bodyPZ, rArmPX, rArmPY, rArmPZ, lArmPX, lArmPY, lArmPZ,
            rLegPX, rLegPY, rLegPZ, lLegPX, lLegPY, lLegPZ;
    public float dropY;
    public float rArmBend, lArmBend, rLegBend, lLegBend;

    public EmotePose() {
        reset(false);
    }

    /** Everything 0 except the arm pivots (y 2.5 for slim skins) and the leg pivots. */
    public void reset(boolean slim) {
        headX = headY = headZ = bodyX = bodyY = bodyZ = 0;
        rArmX = rArmY = rArmZ = lArmX = lArmY = lArmZ = 0;
        rLegX = rLegY = rLegZ = lLegX = lLegY = lLegZ = 0;
        headPX = headPY = headPZ = bodyPX = bodyPY = bodyPZ = 0;
        rArmPX = -5;
        rArmPY = slim ? 2.5f : 2;
        rArmPZ = 0;
        lArmPX = 5;
        lArmPY = slim ? 2.5f : 2;
        lArmPZ = 0;
        rLegPX = -1.9f;
        rLegPY = 12;
        rLegPZ = 0;
        lLegPX = 1.9f;
        lLegPY = 12;
        lLegPZ = 0;
        dropY = 0;
        rArmBend = lArmBend = rLegBend = lLegBend = 0;
    }

    public boolean finite() {
        float sum = headX + headY + headZ + bodyX + bodyY + bodyZ + rArmX + rArmY + rArmZ + lArmX + lArmY + lArmZ + rLegX
                + rLegY + rLegZ + lLegX + lLegY + lLegZ + headPX + headPY + headPZ + bodyPX + bodyPY + bodyPZ + rArmPX
                + rArmPY + rArmPZ + lArmPX + lArmPY + lArmPZ + rLegPX + rLegPY + rLegPZ + lLegPX + lLegPY + lLegPZ + dropY
                + rArmBend + lArmBend + rLegBend + lLegBend;
        return Float.isFinite(sum);
    }

    public boolean hasBends() {
        return Math.abs(rArmBend) + Math.abs(lArmBend) + Math.abs(rLegBend) + Math.abs(lLegBend) > 0.01f;
    }

    /** Part p (0 head, 1 body, 2 right arm, 3 left arm, 4 right leg, 5 left leg): x, y, z rotation and pivot. */
    public float get(int part, int field) {
        return switch (part * 6 + field) {
            case 0 -> headX; case 1 -> headY; case 2 -> headZ; case 3 -> headPX; case 4 -> headPY; case 5 -> headPZ;
            case 6 -> bodyX; case 7 -> bodyY; case 8 -> bodyZ; case 9 -> bodyPX; case 10 -> bodyPY; case 11 -> bodyPZ;
            case 12 -> rArmX; case 13 -> rArmY; case 14 -> rArmZ; case 15 -> rArmPX; case 16 -> rArmPY;
            case 17 -> rArmPZ;
            case 18 -> lArmX; case 19 -> lArmY; case 20 -> lArmZ; case 21 -> lArmPX; case 22 -> lArmPY;
            case 23 -> lArmPZ;
            case 24 -> rLegX; case 25 -> rLegY; case 26 -> rLegZ; case 27 -> rLegPX; case 28 -> rLegPY;
            case 29 -> rLegPZ;
            case 30 -> lLegX; case 31 -> lLegY; case 32 -> lLegZ; case 33 -> lLegPX; case 34 -> lLegPY;
            case 35 -> lLegPZ;
            default -> throw new IllegalArgumentException("part " + part + " field " + field);
        };
    }

    /** The same addressing as {@link #get}. */
    public void set(int part, int field, float v) {
        switch (part * 6 + field) {
            case 0 -> headX = v; case 1 -> headY = v; case 2 -> headZ = v; case 3 -> headPX = v; case 4 -> headPY = v;
            case 5 -> headPZ = v;
            case 6 -> bodyX = v; case 7 -> bodyY = v; case 8 -> bodyZ = v; case 9 -> bodyPX = v; case 10 -> bodyPY = v;
            case 11 -> bodyPZ = v;
            case 12 -> rArmX = v; case 13 -> rArmY = v; case 14 -> rArmZ = v; case 15 -> rArmPX = v;
            case 16 -> rArmPY = v; case 17 -> rArmPZ = v;
            case 18 -> lArmX = v; case 19 -> lArmY = v; case 20 -> lArmZ = v; case 21 -> lArmPX = v;
            case 22 -> lArmPY = v; case 23 -> lArmPZ = v;
            case 24 -> rLegX = v; case 25 -> rLegY = v; case 26 -> rLegZ = v; case 27 -> rLegPX = v;
            case 28 -> rLegPY = v; case 29 -> rLegPZ = v;
            case 30 -> lLegX = v; case 31 -> lLegY = v; case 32 -> lLegZ = v; case 33 -> lLegPX = v;
            case 34 -> lLegPY = v; case 35 -> lLegPZ = v;
            default -> throw new IllegalArgumentException("part " + part + " field " + field);
        }
    }

    /** Writes the pose for a time in ticks since the emote started. */
    @FunctionalInterface
    public interface Choreography {
        void pose(EmotePose pose, float t);
    }
}
