package net.minecraft.client;

/** The stand-in's camera types: first person, third person from behind and from the front. */
public enum CameraType {
    FIRST_PERSON, THIRD_PERSON_BACK, THIRD_PERSON_FRONT;
}
