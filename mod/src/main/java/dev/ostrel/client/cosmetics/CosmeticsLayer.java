package dev.ostrel.client.cosmetics;

/** The render layer that draws equipped cosmetics on a player. */
public final class CosmeticsLayer {
    private CosmeticsLayer() {}

    public static final String ID = "brunde:cosmetics";
}
