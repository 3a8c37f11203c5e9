package dev.ostrel.client.hook;

import dev.ostrel.client.features.ServerRules;
import dev.ostrel.client.perf.JoinSmoothing;
import dev.ostrel.client.perf.StartupSpan;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.ui.PackScreenHook;
import dev.ostrel.client.ui.VideoScreenHook;
import java.util.Optional;

/** Passes every new screen through the takeovers and the per-server filter, then notes it. */
public final class SetScreenHook {
    private SetScreenHook() {}

    public static Optional<ScreenPort.GameScreen> setScreen(Optional<ScreenPort.GameScreen> screen) {
        Optional<ScreenPort.GameScreen> s = PackScreenHook.filter(screen);
        s = VideoScreenHook.filter(s);
        s = ServerRules.filterScreen(s);
        JoinSmoothing.noteScreen(s.isPresent());
        StartupSpan.noteScreen(s);
        dev.ostrel.client.perf.JoinSpan.noteScreen(s);
        return s;
    }
}
