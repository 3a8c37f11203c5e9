package dev.ostrel.client.bedrock.animation;

import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.molang.MolangScope;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** Instances playing together on one model, evaluated in list order. */
public final class AnimationLayer {
    private final GeometryModel model;
    private final List<AnimationInstance> instances = new ArrayList<>(2);
    private final float[] scratch = new float[3];

    AnimationLayer(GeometryModel model) {
        this.model = model;
    }

    public AnimationInstance play(Animation animation) {
        AnimationInstance i = new AnimationInstance(animation, model);
        instances.add(i);
        return i;
    }

    public boolean stop(AnimationInstance instance) {
        return instances.remove(instance);
    }

    public boolean stop(Animation animation) {
        return instances.removeIf(i -> i.animation() == animation);
    }

    public void clear() {
        instances.clear();
    }

    public List<AnimationInstance> instances() {
        return Collections.unmodifiableList(instances);
    }

    public boolean isEmpty() {
        return instances.isEmpty();
    }

    public boolean finished() {
        for (AnimationInstance i : instances) {
            if (!i.finished()) {
                return false;
            }
        }
        return true;
    }

    public void removeFinished() {
        instances.removeIf(AnimationInstance::finished);
    }

    public void restart() {
        for (AnimationInstance i : instances) {
            i.restart();
        }
    }

    void evaluateInto(PoseBuffer buffer, MolangScope scope, AnimTimeBinding binding) {
        for (int i = 0; i < instances.size(); i++) {
            instances.get(i).evaluateInto(buffer, scope, binding, scratch);
        }
    }

    void advance(double seconds, MolangScope scope, AnimTimeBinding binding) {
        for (int i = 0; i < instances.size(); i++) {
            instances.get(i).advance(seconds, scope, binding);
        }
    }
}
