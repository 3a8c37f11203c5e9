package net.minecraft.core.component;

/**
 * The data component kinds the stand-in's stacks are asked about: a stack has one when its item carries it
 * (armour is equippable, a pickaxe a tool, an apple food).
 */
public class DataComponents {
    public static final DataComponentType<?> EQUIPPABLE = new Kind("equippable");
    public static final DataComponentType<?> TOOL = new Kind("tool");
    public static final DataComponentType<?> FOOD = new Kind("food");

    private DataComponents() {}

    /** A component kind, told apart by its name. */
    private record Kind(String name) implements DataComponentType<Object> {}
}
