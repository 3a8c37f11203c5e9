package dev.ostrel.client.features.modules;

/** Fullbright: boosted gamma kept out of the saved options. */
public final class Fullbright {
    private Fullbright() {}

    public static void beforeOptionsSave() {}

    public static void afterOptionsSave() {}
}
