package net.minecraft.world.food;

/** The stand-in's food data: the saturation the stand-in's world gave the player (5 on a fresh one, as in the game). */
public class FoodData {
    private float saturation = 5.0f;

    private FoodData() {}

    public float getSaturationLevel() {
        return saturation;
    }
}
