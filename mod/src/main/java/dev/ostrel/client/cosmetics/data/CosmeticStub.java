package dev.ostrel.client.cosmetics.data;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;

/** A listed piece whose code is not installed: it draws and ticks nothing. */
public record CosmeticStub(String id, CosmeticSlot slot) implements Cosmetic {}
