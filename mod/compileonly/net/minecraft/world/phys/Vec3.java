package net.minecraft.world.phys;

public class Vec3 {
    public final double x = 0;

    public final double y = 0;

    public final double z = 0;
}
