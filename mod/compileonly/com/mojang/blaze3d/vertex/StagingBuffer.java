package com.mojang.blaze3d.vertex;

public class StagingBuffer {
    private StagingBuffer() {}

    public static class Uploader {
        private Uploader() {}
    }
}
