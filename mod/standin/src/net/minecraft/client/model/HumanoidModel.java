package net.minecraft.client.model;

import dev.ostrel.standin.game.GameInternals;
import java.util.List;
import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.client.renderer.entity.state.HumanoidRenderState;

/**
 * A humanoid model of the stand-in: a root and six limbs, each its own part. Its animation puts every
 * part at its rest pivot and swings the arms and legs as a walk does, the right arm half a radian
 * forward (negative x rotation), the left arm as far back, the legs the other way.
 */
public class HumanoidModel<T extends HumanoidRenderState> extends EntityModel<T> {
    private static final float WALK_SWING = 0.5f;

    public final ModelPart head;
    public final ModelPart body;
    public final ModelPart rightArm;
    public final ModelPart leftArm;
    public final ModelPart rightLeg;
    public final ModelPart leftLeg;

    public HumanoidModel(ModelPart root) {
        this.root = root != null ? root : GameInternals.construct(ModelPart.class);
        head = GameInternals.construct(ModelPart.class);
        body = GameInternals.construct(ModelPart.class);
        rightArm = GameInternals.construct(ModelPart.class);
        leftArm = GameInternals.construct(ModelPart.class);
        rightLeg = GameInternals.construct(ModelPart.class);
        leftLeg = GameInternals.construct(ModelPart.class);
        parts = List.of(this.root, head, body, rightArm, leftArm, rightLeg, leftLeg);
    }

    @Override
    public void setupAnim(T state) {
        rest(root, 0, 0, 0, 0);
        rest(head, 0, 0, 0, 0);
        rest(body, 0, 0, 0, 0);
        rest(rightArm, -5, 2, 0, -WALK_SWING);
        rest(leftArm, 5, 2, 0, WALK_SWING);
        rest(rightLeg, -1.9f, 12, 0, WALK_SWING);
        rest(leftLeg, 1.9f, 12, 0, -WALK_SWING);
    }

    private static void rest(ModelPart p, float x, float y, float z, float xRot) {
        p.x = x;
        p.y = y;
        p.z = z;
        p.xRot = xRot;
        p.yRot = 0;
        p.zRot = 0;
        p.xScale = p.yScale = p.zScale = 1;
    }
}
