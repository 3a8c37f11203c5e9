package com.mojang.blaze3d.vertex;

public final class QuadInstance {
    private QuadInstance() {}

}
