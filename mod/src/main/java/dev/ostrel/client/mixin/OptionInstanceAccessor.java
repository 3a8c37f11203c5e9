package dev.ostrel.client.mixin;

/** Writes an option's value without the option's validation. */
public interface OptionInstanceAccessor {

    void ostrel$setValue(Object value);
}
