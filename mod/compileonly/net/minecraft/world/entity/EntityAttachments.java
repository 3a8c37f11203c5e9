package net.minecraft.world.entity;

import net.minecraft.world.phys.Vec3;

public class EntityAttachments {
    public Vec3 getNullable(EntityAttachment attachment, int index, float yRot) {
        throw new UnsupportedOperationException("compile-only");
    }
}
