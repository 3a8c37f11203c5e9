package dev.ostrel.client.hook;

import dev.ostrel.client.perf.PresentTimer;

/** Times the command submission (the fence wait). */
public final class CommandEncoderSubmitHook {
    private CommandEncoderSubmitHook() {}

    public static void submitStart() {
        PresentTimer.submitStart();
    }

    public static void submitReturn() {
        PresentTimer.submitEnd();
    }
}
