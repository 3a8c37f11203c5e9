package dev.ostrel.client.api.cosmetics;

import java.util.Optional;

/** The five places a piece is worn, in the order they are walked, persisted and published. */
public enum CosmeticSlot {
    HEAD("head"),
    BACK("back"),
    WAIST("waist"),
    FEET("feet"),
    COMPANION("companion");

    public final String key;

    CosmeticSlot(String key) {
        this.key = key;
    }

    /** The slot whose key equals the text exactly (keys are lower case). */
    public static Optional<CosmeticSlot> byKey(String key) {
        if (key != null) {
            for (CosmeticSlot s : values()) {
                if (s.key.equals(key)) {
                    return Optional.of(s);
                }
            }
        }
        return Optional.empty();
    }
}
