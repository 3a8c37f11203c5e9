package net.minecraft.client.model.player;

import net.minecraft.client.model.HumanoidModel;
import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.client.renderer.entity.state.AvatarRenderState;

/** The stand-in's player model: the humanoid pose; the skin and the armour are both models of this class. */
public class PlayerModel extends HumanoidModel<AvatarRenderState> {
    public PlayerModel(ModelPart root, boolean slim) {
        super(root);
    }

    @Override
    public void setupAnim(AvatarRenderState state) {
        super.setupAnim(state);
    }
}
