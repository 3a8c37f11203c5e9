package net.minecraft.client.model;

import java.util.List;
import net.minecraft.client.model.geom.ModelPart;

/** A model of the stand-in: its root part; a humanoid model adds its limbs as the root's children. */
public abstract class Model<S> {
    ModelPart root;
    List<ModelPart> parts = List.of();

    Model() {}

    public void setupAnim(S state) {}

    public final ModelPart root() {
        return root;
    }

    public final List<ModelPart> allParts() {
        return parts;
    }
}
