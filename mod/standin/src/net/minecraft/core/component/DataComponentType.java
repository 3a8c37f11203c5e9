package net.minecraft.core.component;

/** A kind of data component an item stack may carry. */
public interface DataComponentType<T> {}
