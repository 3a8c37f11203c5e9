package dev.ostrel.client.bedrock.animation;

import dev.ostrel.client.molang.MolangExpr;
import java.util.List;

/**
 * A controller state: when it plays, what it plays (with an optional weight per animation) and how
 * it is entered. A transition of -1 ticks or a null easing means the machine's default applies.
 */
public record AnimationState(String name, MolangExpr playsWhen, List<Animation> animations,
        List<MolangExpr> blendWeights, int transitionTicks, Easing transitionEasing, MolangExpr onEnter,
        boolean restart) {
    public boolean isDefault() {
        return playsWhen == null;
    }
}
