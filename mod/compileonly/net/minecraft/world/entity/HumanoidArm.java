package net.minecraft.world.entity;

public enum HumanoidArm {
    LEFT, RIGHT;
}
