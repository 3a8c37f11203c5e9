package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.PresentTimer;

/** Times the command submission (the fence wait). */
public final class CommandEncoderSubmitMixin {
    private CommandEncoderSubmitMixin() {}

    public static void ostrel$submitStart() {
        PresentTimer.submitStart();
    }

    public static void ostrel$submitReturn() {
        PresentTimer.submitEnd();
    }
}
