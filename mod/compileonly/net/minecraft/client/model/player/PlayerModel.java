package net.minecraft.client.model.player;

import net.minecraft.client.model.HumanoidModel;
import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.client.renderer.entity.state.AvatarRenderState;

public class PlayerModel extends HumanoidModel<AvatarRenderState> {
    public PlayerModel(ModelPart root, boolean slim) {
        super(root);
        throw new UnsupportedOperationException("compile-only");
    }

    @Override
    public void setupAnim(AvatarRenderState state) {
        throw new UnsupportedOperationException("compile-only");
    }
}
