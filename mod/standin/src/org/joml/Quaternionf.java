package org.joml;

/** The stand-in's quaternion: its four components, (0, 0, 0, 1) the identity rotation. */
public class Quaternionf {
    Quaternionf() {}

    public float x;

    public float y;

    public float z;

    public float w = 1;
}
