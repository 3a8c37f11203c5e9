package dev.ostrel.client.mixin;

/** Reads the pack repository and output of a pack selection model. */
public interface PackSelectionModelAccessor {

    Object ostrel$repository();

    Object ostrel$output();
}
