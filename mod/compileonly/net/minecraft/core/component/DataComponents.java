package net.minecraft.core.component;

public class DataComponents {
    public static final DataComponentType<?> EQUIPPABLE = null;
    public static final DataComponentType<?> TOOL = null;
    public static final DataComponentType<?> FOOD = null;

    private DataComponents() {}
}
