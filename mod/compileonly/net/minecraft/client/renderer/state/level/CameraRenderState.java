package net.minecraft.client.renderer.state.level;

import net.minecraft.world.phys.Vec3;

public class CameraRenderState {
    CameraRenderState() {}

    public Vec3 pos;
}
