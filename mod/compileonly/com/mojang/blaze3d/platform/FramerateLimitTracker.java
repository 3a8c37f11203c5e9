package com.mojang.blaze3d.platform;

public class FramerateLimitTracker {
    public enum FramerateThrottleReason {
        NONE
    }
}
