package com.mojang.blaze3d.platform;

public class FramerateLimitTracker {
    private FramerateLimitTracker() {}

}
