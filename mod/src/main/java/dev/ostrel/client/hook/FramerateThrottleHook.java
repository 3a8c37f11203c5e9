package dev.ostrel.client.hook;

import dev.ostrel.client.perf.PerfFrames;
import dev.ostrel.client.video.InactivityFpsMode;
import dev.ostrel.client.video.OstrelIdleThrottle;
import java.util.OptionalInt;

/** The frame-rate limit while the benchmark runs and while the game is inactive. */
public final class FramerateThrottleHook {
    private FramerateThrottleHook() {}

    public enum ThrottleReason { NONE, WINDOW_ICONIFIED, AFK, LONG_AFK, OTHER }

    /** The game's throttle reason by its name; a reason this mod does not know (or none given) is OTHER. */
    public static ThrottleReason reason(Enum<?> gameReason) {
        if (gameReason == null) {
            return ThrottleReason.OTHER;
        }
        return switch (gameReason.name()) {
            case "NONE" -> ThrottleReason.NONE;
            case "WINDOW_ICONIFIED" -> ThrottleReason.WINDOW_ICONIFIED;
            case "AFK" -> ThrottleReason.AFK;
            case "LONG_AFK" -> ThrottleReason.LONG_AFK;
            default -> ThrottleReason.OTHER;
        };
    }

    /** At start: the configured limit when no throttle should apply, else empty (the game decides). */
    public static OptionalInt getFramerateLimitStart(int configuredLimit, ThrottleReason reason) {
        if (PerfFrames.benchArmed()) {
            return OptionalInt.of(configuredLimit);
        }
        if (InactivityFpsMode.bypassesThrottles() && (reason == ThrottleReason.WINDOW_ICONIFIED
                || reason == ThrottleReason.AFK || reason == ThrottleReason.LONG_AFK)) {
            return OptionalInt.of(configuredLimit);
        }
        return OptionalInt.empty();
    }

    /** At return: the idle throttle's limit when it asks for a lower positive one. */
    public static int getFramerateLimitReturn(int result) {
        int idle = OstrelIdleThrottle.limit();
        return idle > 0 && idle < result ? idle : result;
    }
}
