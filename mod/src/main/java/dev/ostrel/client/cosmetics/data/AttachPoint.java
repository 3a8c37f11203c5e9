package dev.ostrel.client.cosmetics.data;

import dev.ostrel.client.api.cosmetics.PoseSnapshot;
import java.util.Locale;
import java.util.Optional;

/** Where a piece sits on the wearer: a limb of the pose snapshot with its pivot, or none (a companion). */
public enum AttachPoint {
    HEAD("head", PoseSnapshot.HEAD, 0, 0, 0),
    BODY("body", PoseSnapshot.BODY, 0, 0, 0),
    RIGHT_ARM("right_arm", PoseSnapshot.RIGHT_ARM, -5, 2, 0),
    LEFT_ARM("left_arm", PoseSnapshot.LEFT_ARM, 5, 2, 0),
    RIGHT_LEG("right_leg", PoseSnapshot.RIGHT_LEG, -1.9f, 12, 0),
    LEFT_LEG("left_leg", PoseSnapshot.LEFT_LEG, 1.9f, 12, 0),
    NONE("none", -1, 0, 0, 0);

    public static final String BONE_PREFIX = "brunde:";

    public final String key;
    public final int part;
    public final float pivotX;
    public final float pivotY;
    public final float pivotZ;

    AttachPoint(String key, int part, float px, float py, float pz) {
        this.key = key;
        this.part = part;
        this.pivotX = px;
        this.pivotY = py;
        this.pivotZ = pz;
    }

    public String boneName() {
        return BONE_PREFIX + key;
    }

    /** Trimmed and lower-cased. */
    public static Optional<AttachPoint> parse(String text) {
        String t = text.trim().toLowerCase(Locale.ROOT);
        for (AttachPoint a : values()) {
            if (a.key.equals(t)) {
                return Optional.of(a);
            }
        }
        return Optional.empty();
    }

    /** The limb a bone named "brunde:&lt;limb&gt;" follows; none for other names. */
    public static Optional<AttachPoint> limbOfBone(String boneName) {
        if (boneName == null || !boneName.startsWith(BONE_PREFIX)) {
            return Optional.empty();
        }
        String key = boneName.substring(BONE_PREFIX.length());
        for (AttachPoint a : values()) {
            if (a != NONE && a.key.equals(key)) {
                return Optional.of(a);
            }
        }
        return Optional.empty();
    }
}
