package net.minecraft.client.renderer.entity.state;

import net.minecraft.network.chat.Component;
import net.minecraft.world.phys.Vec3;

public class EntityRenderState {
    public double x;
    public double y;
    public double z;
    public Component nameTag;
    public Vec3 nameTagAttachment;
}
