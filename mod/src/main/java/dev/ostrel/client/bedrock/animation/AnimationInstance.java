package dev.ostrel.client.bedrock.animation;

import dev.ostrel.client.bedrock.geometry.BonePose;
import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.molang.MolangScope;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** One played animation: its time, finished flag and weight, with its bones resolved in one model. */
public final class AnimationInstance {
    private final Animation animation;
    private final int[] boneIndex;
    private final List<String> unresolved;
    private double time;
    private boolean finished;
    private float weight = 1;

    AnimationInstance(Animation animation, GeometryModel model) {
        this.animation = animation;
        this.boneIndex = new int[animation.bones().size()];
        List<String> missing = new ArrayList<>();
        for (int i = 0; i < boneIndex.length; i++) {
            String name = animation.bones().get(i).bone();
            boneIndex[i] = model.indexOf(name);
            if (boneIndex[i] < 0) {
                missing.add(name);
            }
        }
        this.unresolved = Collections.unmodifiableList(missing);
    }

    public Animation animation() {
        return animation;
    }

    public double animTime() {
        return time;
    }

    public void setAnimTime(double seconds) {
        time = seconds;
        finished = false;
    }

    public void restart() {
        setAnimTime(0);
    }

    public boolean finished() {
        return finished;
    }

    public float weight() {
        return weight;
    }

    public void setWeight(float w) {
        weight = w;
    }

    public List<String> unresolvedBones() {
        return unresolved;
    }

    void evaluateInto(PoseBuffer buffer, MolangScope scope, AnimTimeBinding binding, float[] v) {
        binding.set(time);
        float w = weight;
        if (animation.blendWeight() != null) {
            w *= (float) animation.blendWeight().eval(scope);
        }
        if (w == 0) {
            return;
        }
        List<BoneAnimation> bones = animation.bones();
        for (int i = 0; i < boneIndex.length; i++) {
            if (boneIndex[i] < 0) {
                continue;
            }
            BoneAnimation b = bones.get(i);
            BonePose p = buffer.get(boneIndex[i]);
            if (b.rotation() != null) {
                b.rotation().sample(time, scope, v);
                p.rotX += v[0] * w;
                p.rotY += v[1] * w;
                p.rotZ += v[2] * w;
            }
            if (b.position() != null) {
                b.position().sample(time, scope, v);
                p.posX += v[0] * w;
                p.posY += v[1] * w;
                p.posZ += v[2] * w;
            }
            if (b.scale() != null) {
                b.scale().sample(time, scope, v);
                p.scaleX *= 1 + (v[0] - 1) * w;
                p.scaleY *= 1 + (v[1] - 1) * w;
                p.scaleZ *= 1 + (v[2] - 1) * w;
            }
        }
    }

    void advance(double seconds, MolangScope scope, AnimTimeBinding binding) {
        if (animation.animTimeUpdate() != null) {
            binding.set(time);
            time = animation.animTimeUpdate().eval(scope);
        } else {
            time += seconds;
        }
        double length = animation.length();
        if (length <= 0) {
            return;
        }
        switch (animation.loop()) {
            case LOOP -> {
                if (time >= length || time < 0) {
                    time = time % length;
                    if (time < 0) {
                        time += length;
                    }
                }
            }
            case HOLD -> {
                if (time > length) {
                    time = length;
                }
            }
            case ONCE -> {
                if (time >= length) {
                    time = length;
                    finished = true;
                }
            }
        }
    }
}
