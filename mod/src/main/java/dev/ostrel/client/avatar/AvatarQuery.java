package dev.ostrel.client.avatar;

import java.util.List;

/** The q.* vocabulary of an avatar; the first name is the Molang name, further ones are aliases. */
public enum AvatarQuery {
    LIFE_TIME("life_time"),
    ANIM_TIME("anim_time"),
    DELTA_TIME("delta_time"),
    GROUND_SPEED("ground_speed"),
    LOCAL_X_VELOCITY("local_x_velocity"),
    LOCAL_Y_VELOCITY("local_y_velocity"),
    LOCAL_Z_VELOCITY("local_z_velocity"),
    X_VELOCITY("x_velocity"),
    Y_VELOCITY("y_velocity"),
    Z_VELOCITY("z_velocity"),
    HEAD_X_ROTATION("head_x_rotation"),
    HEAD_Y_ROTATION("head_y_rotation"),
    BODY_Y_ROTATION("body_y_rotation"),
    ENTITY_Y_ROTATION("entity_y_rotation"),
    IS_ON_GROUND("is_on_ground"),
    IS_CROUCHING("is_crouching"),
    IS_RUNNING("is_running", "is_sprinting"),
    IS_SWIMMING("is_swimming"),
    IS_IN_WATER("is_in_water"),
    IS_UNDER_WATER("is_under_water"),
    DISTANCE_FROM_SURFACE("distance_from_surface"),
    IS_FLYING("is_flying"),
    IS_ELYTRA_FLYING("is_elytra_flying"),
    IS_SLIM_SKIN("is_slim_skin", "is_slim_model"),
    IS_IN_GUI("is_in_gui"),
    IS_IN_COMBAT("is_in_combat"),
    LAST_DAMAGED("last_damaged"),
    IS_RAINING("is_raining"),
    BIOME("biome"),
    BODY_SLOT_EQUIPPED("body_slot_equipped"),
    HEAD_SLOT_EQUIPPED("head_slot_equipped"),
    IS_IN_PREVIEW_MODEL("is_in_preview_model"),
    IS_EMOTING("is_emoting"),
    EMOTE_TIME("emote_time");

    public static final double WALK_SPEED = 4.317;
    public static final double COMBAT_WINDOW_SECONDS = 5;
    public static final double NEVER = 9999;
    public static final double TICK = 0.05;

    public final List<String> names;

    AvatarQuery(String... names) {
        this.names = List.of(names);
    }
}
