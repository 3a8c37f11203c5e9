package net.minecraft.client.model;

public abstract class Model<S> {
    public void setupAnim(S state) {}
}
