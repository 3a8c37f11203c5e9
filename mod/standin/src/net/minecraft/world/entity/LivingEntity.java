package net.minecraft.world.entity;

import net.minecraft.world.item.ItemStack;

/**
 * The stand-in's living entity: its health, whether it is dying, its main arm, the stack in its off hand
 * and in its other equipment slots, as the stand-in's world sets them; the hurt animation's ticks are the
 * game's public field.
 */
public abstract class LivingEntity extends Entity {
    protected LivingEntity(EntityType<? extends LivingEntity> entityType, net.minecraft.world.level.Level level) {}

    public int hurtTime;
    private float health = 20;
    private float maxHealth = 20;
    private HumanoidArm mainArm = HumanoidArm.RIGHT;
    /** The off hand's stack; null stands for the empty stack. */
    private ItemStack offhand;
    /** The stacks in the other equipment slots; a missing one is the empty stack. */
    private final java.util.Map<EquipmentSlot, ItemStack> equipment = new java.util.EnumMap<>(EquipmentSlot.class);

    public float getHealth() {
        return health;
    }

    public float getMaxHealth() {
        return maxHealth;
    }

    public boolean isDeadOrDying() {
        return health <= 0;
    }

    public HumanoidArm getMainArm() {
        return mainArm;
    }

    public ItemStack getOffhandItem() {
        return offhand != null ? offhand : emptyStack();
    }

    /** The stack in an equipment slot: the off hand's own stack for the off hand. */
    public ItemStack getItemBySlot(EquipmentSlot slot) {
        if (slot == EquipmentSlot.OFFHAND) {
            return getOffhandItem();
        }
        ItemStack s = equipment.get(slot);
        return s != null ? s : emptyStack();
    }

    /** The empty stack: the stack class's own private constant. */
    private static ItemStack emptyStack() {
        return (ItemStack) dev.ostrel.standin.game.GameInternals.staticField(ItemStack.class, "EMPTY");
    }
}
