package dev.ostrel.client.mixin;

import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Accessor;
import org.spongepowered.asm.mixin.gen.Invoker;

/** The mouse handler's movement gathered since the last frame, and whether the mouse is grabbed. */
@Mixin(targets = "net.minecraft.client.MouseHandler")
public interface MouseHandlerAccessor {
    @Accessor("accumulatedDX")
    double ostrel$accumulatedDX();

    @Accessor("accumulatedDX")
    void ostrel$setAccumulatedDX(double value);

    @Accessor("accumulatedDY")
    double ostrel$accumulatedDY();

    @Accessor("accumulatedDY")
    void ostrel$setAccumulatedDY(double value);

    @Invoker("isMouseGrabbed")
    boolean ostrel$isMouseGrabbed();
}
