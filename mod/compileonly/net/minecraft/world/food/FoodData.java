package net.minecraft.world.food;

public class FoodData {
    private FoodData() {}

    public float getSaturationLevel() {
        throw new UnsupportedOperationException("compile-only");
    }
}
