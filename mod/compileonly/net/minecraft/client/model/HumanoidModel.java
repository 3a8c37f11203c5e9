package net.minecraft.client.model;

import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.client.renderer.entity.state.HumanoidRenderState;

public class HumanoidModel<T extends HumanoidRenderState> extends EntityModel<T> {
    public final ModelPart head;
    public final ModelPart body;
    public final ModelPart rightArm;
    public final ModelPart leftArm;
    public final ModelPart rightLeg;
    public final ModelPart leftLeg;

    public HumanoidModel(ModelPart root) {
        throw new UnsupportedOperationException("compile-only");
    }

    @Override
    public void setupAnim(T state) {
        throw new UnsupportedOperationException("compile-only");
    }
}
