package dev.ostrel.client.mixin;

import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Accessor;
import java.util.Map;
import java.util.UUID;

/** Reads the boss bars of the boss-bar overlay. */
@Mixin(targets = "net.minecraft.client.gui.components.BossHealthOverlay")
public interface BossHealthOverlayAccessor {
    @Accessor("events")
    Map<UUID, Object> ostrel$events();
}
