package dev.ostrel.client.mixin;

import java.util.Map;
import java.util.UUID;

/** Reads the boss bars of the boss-bar overlay. */
public interface BossHealthOverlayAccessor {

    Map<UUID, Object> ostrel$events();
}
