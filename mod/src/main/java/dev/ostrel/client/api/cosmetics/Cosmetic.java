package dev.ostrel.client.api.cosmetics;

/** A piece a player can wear; two pieces with the same id are the same piece everywhere. */
public interface Cosmetic {
    String id();

    CosmeticSlot slot();
}
