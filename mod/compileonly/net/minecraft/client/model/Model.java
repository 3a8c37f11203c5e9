package net.minecraft.client.model;

import java.util.List;
import net.minecraft.client.model.geom.ModelPart;

public abstract class Model<S> {
    Model() {}

    public void setupAnim(S state) {}

    public final ModelPart root() {
        throw new UnsupportedOperationException("compile-only");
    }

    public final List<ModelPart> allParts() {
        throw new UnsupportedOperationException("compile-only");
    }
}
