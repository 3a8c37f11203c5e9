package org.joml;

public class Quaternionf {
    Quaternionf() {}

    public float x;

    public float y;

    public float z;

    public float w;
}
