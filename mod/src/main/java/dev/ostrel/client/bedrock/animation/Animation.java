package dev.ostrel.client.bedrock.animation;

import dev.ostrel.client.molang.MolangExpr;
import java.util.List;

/** A parsed animation: loop mode, length (0 = endless), optional time and weight expressions, bones. */
public record Animation(String name, String source, LoopMode loop, double length, MolangExpr animTimeUpdate,
        MolangExpr blendWeight, List<BoneAnimation> bones) {
    public enum LoopMode { ONCE, LOOP, HOLD }
}
