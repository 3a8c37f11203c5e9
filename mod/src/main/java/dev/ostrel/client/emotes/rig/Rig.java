package dev.ostrel.client.emotes.rig;

import java.util.List;

/**
 * The 20-bone emote rig in model pixels, y up, feet at y 0, the wearer's right at negative x and the
 * face toward -z. Bones 0-13 carry the body, 14-16 props held on the body, 17-19 objects set on the ground.
 */
public final class Rig {
    private Rig() {}

    public static final int BONES = 20;
    public static final int ROOT = 0, LOW_BODY = 1, BODY = 2, HEAD = 3, RIGHT_ARM = 4, LOW_RIGHT_ARM = 5,
            RIGHT_HAND = 6, LEFT_ARM = 7, LOW_LEFT_ARM = 8, LEFT_HAND = 9, RIGHT_LEG = 10, LOW_RIGHT_LEG = 11,
            LEFT_LEG = 12, LOW_LEFT_LEG = 13, PROP_1 = 14, PROP_2 = 15, PROP_3 = 16, GROUND_1 = 17, GROUND_2 = 18,
            GROUND_3 = 19;
    public static final int FIRST_PROP = 14;
    public static final int FIRST_GROUND = 17;

    public static final List<String> NAMES = List.of("root", "low_body", "body", "head", "right_arm", "low_right_arm",
            "right_hand", "left_arm", "low_left_arm", "left_hand", "right_leg", "low_right_leg", "left_leg",
            "low_left_leg", "prop_1", "prop_2", "prop_3", "ground_1", "ground_2", "ground_3");

    private static final int[] PARENT = {-1, 0, 1, 2, 2, 4, 5, 2, 7, 8, 1, 10, 1, 12, 0, 0, 0, -1, -1, -1};

    private static final float[] PIVOT = {
        0, 0, 0, 0, 12, 0, 0, 18, 0, 0, 24, 0,
        -5, 22, 0, -5, 18, 0, -5, 12, 0,
        5, 22, 0, 5, 18, 0, 5, 12, 0,
        -1.9f, 12, 0, -1.9f, 6, 0, 1.9f, 12, 0, 1.9f, 6, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    public static final float UPPER_ARM = 4, LOWER_ARM = 6, UPPER_LEG = 6, LOWER_LEG = 6;

    /** The bone's index, or -1 when the rig has no bone of that exact name. */
    public static int index(String name) {
        return name == null ? -1 : NAMES.indexOf(name);
    }

    public static String name(int bone) {
        return NAMES.get(bone);
    }

    public static int parent(int bone) {
        return PARENT[bone];
    }

    public static float pivotX(int bone) {
        return PIVOT[bone * 3];
    }

    public static float pivotY(int bone) {
        return PIVOT[bone * 3 + 1];
    }

    public static float pivotZ(int bone) {
        return PIVOT[bone * 3 + 2];
    }

    public static boolean isBody(int bone) {
        return bone >= 0 && bone < FIRST_PROP;
    }

    public static boolean isGround(int bone) {
        return bone >= FIRST_GROUND && bone < BONES;
    }
}
