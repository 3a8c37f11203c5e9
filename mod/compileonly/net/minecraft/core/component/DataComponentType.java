package net.minecraft.core.component;

public interface DataComponentType<T> {}
