package net.minecraft.world.entity;

import net.minecraft.world.item.ItemStack;

public abstract class LivingEntity extends Entity {
    protected LivingEntity(EntityType<? extends LivingEntity> entityType, net.minecraft.world.level.Level level) {}

    public int hurtTime;

    public float getHealth() {
        throw new UnsupportedOperationException("compile-only");
    }

    public float getMaxHealth() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isDeadOrDying() {
        throw new UnsupportedOperationException("compile-only");
    }

    public HumanoidArm getMainArm() {
        throw new UnsupportedOperationException("compile-only");
    }

    public ItemStack getOffhandItem() {
        throw new UnsupportedOperationException("compile-only");
    }

    public ItemStack getItemBySlot(EquipmentSlot slot) {
        throw new UnsupportedOperationException("compile-only");
    }
}
