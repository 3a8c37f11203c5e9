package dev.ostrel.client.bedrock.animation;

import com.google.gson.JsonObject;
import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.molang.MolangScope;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;

/**
 * Plays animations and controllers on one model: samples once per tick into a pose per bone and
 * interpolates between the last two tick poses when the frame is drawn.
 */
public final class AnimationPlayer {
    public static final double TICK_SECONDS = 0.05;

    private final GeometryModel model;
    private final MolangScope scope;
    private final AnimationLayer free;
    private final List<AnimationController> controllers = new ArrayList<>();
    private final PoseBuffer current;
    private final PoseBuffer previous;
    private final Set<String> unresolved = new LinkedHashSet<>();
    private final int animTimeSlot;
    private AnimTimeBinding binding;
    private boolean ticked;

    public AnimationPlayer(GeometryModel model, MolangScope scope) {
        this.model = model;
        this.scope = scope;
        this.free = new AnimationLayer(model);
        this.current = new PoseBuffer(model.bones().size());
        this.previous = new PoseBuffer(model.bones().size());
        this.animTimeSlot = scope.querySlot("anim_time");
    }

    public AnimationInstance play(Animation animation) {
        AnimationInstance i = free.play(animation);
        unresolved.addAll(i.unresolvedBones());
        return i;
    }

    public void stop(AnimationInstance instance) {
        free.stop(instance);
    }

    public void stop(Animation animation) {
        free.stop(animation);
    }

    public AnimationController addController(AnimationStateMachine machine) {
        AnimationController c = new AnimationController(machine, model, scope);
        for (int s = 0; s < machine.stateCount(); s++) {
            for (AnimationInstance i : c.layer(s).instances()) {
                unresolved.addAll(i.unresolvedBones());
            }
        }
        controllers.add(c);
        return c;
    }

    public AnimationController addController(JsonObject stateMachine, String source, AnimationLibrary library) {
        return addController(AnimationStateMachine.parse(stateMachine, source, library));
    }

    public boolean removeController(AnimationController c) {
        return controllers.remove(c);
    }

    public void tick() {
        tick(TICK_SECONDS);
    }

    public void tick(double seconds) {
        if (binding == null || scope.queryResolver() != binding) {
            binding = new AnimTimeBinding(scope.queryResolver(), animTimeSlot);
            scope.setQueryResolver(binding);
        }
        previous.copyFrom(current);
        current.reset();
        free.evaluateInto(current, scope, binding);
        free.advance(seconds, scope, binding);
        for (int i = 0; i < controllers.size(); i++) {
            controllers.get(i).tickInto(current, seconds, binding);
        }
        binding.clear();
        if (!ticked) {
            previous.copyFrom(current);
            ticked = true;
        }
    }

    /** Sets every bone's pose between the last two tick poses; later contributions add on top. */
    public void apply(float partialTick) {
        float t = Math.max(0, Math.min(1, partialTick));
        for (int i = 0; i < current.size(); i++) {
            model.bones().get(i).pose().lerp(previous.get(i), current.get(i), t);
        }
    }

    public PoseBuffer currentPose() {
        return current;
    }

    public PoseBuffer previousPose() {
        return previous;
    }

    public boolean hasTicked() {
        return ticked;
    }

    public List<AnimationController> controllers() {
        return Collections.unmodifiableList(controllers);
    }

    public Set<String> unresolvedBones() {
        return Collections.unmodifiableSet(unresolved);
    }

    public AnimationLayer layer() {
        return free;
    }

    public void clear() {
        free.clear();
        controllers.clear();
        current.reset();
        previous.reset();
        unresolved.clear();
        ticked = false;
    }
}
