package dev.ostrel.client.mixin;

import net.minecraft.world.entity.player.Input;
import net.minecraft.world.phys.Vec2;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Accessor;

/** Writes the player input's key presses and move vector (the keyboard input is one). */
@Mixin(targets = "net.minecraft.client.player.ClientInput")
public interface ClientInputAccessor {
    @Accessor("keyPresses")
    void ostrel$setKeyPresses(Input keyPresses);

    @Accessor("moveVector")
    void ostrel$setMoveVector(Vec2 moveVector);
}
