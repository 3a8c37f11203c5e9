package dev.ostrel.client.api.cosmetics;

/** A piece worn on the left or the right, chosen with the option "side". */
public interface Sided extends Cosmetic {
    String OPTION = "side";
    String LEFT = "left";
    String RIGHT = "right";

    default String defaultSide() {
        return LEFT;
    }
}
