package net.minecraft.world.phys;

public class Vec3 {
    public final double x;

    public final double y;

    public final double z;

    // The fields are the vector itself (no constant a reader could fold in), so the body assigns them.
    public Vec3(double x, double y, double z) {
        this.x = x;
        this.y = y;
        this.z = z;
    }
}
