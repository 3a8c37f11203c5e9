package dev.ostrel.client.mixin;

import net.minecraft.world.phys.Vec3;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Invoker;

/** The camera's own position and rotation setters (yaw, then pitch). */
@Mixin(targets = "net.minecraft.client.Camera")
public interface CameraPoseInvoker {
    @Invoker("setPosition")
    void ostrel$setPosition(Vec3 position);

    @Invoker("setRotation")
    void ostrel$setRotation(float yRot, float xRot);
}
