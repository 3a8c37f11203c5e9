package net.minecraft.client.model;

public abstract class EntityModel<T> extends Model<T> {
    EntityModel() {}

}
