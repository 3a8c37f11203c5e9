package dev.ostrel.client.bedrock.animation;

import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangScope;
import java.util.List;

/** Runs one state machine on one model instance: picks a state each tick and cross-fades on changes. */
public final class AnimationController {
    private final AnimationStateMachine machine;
    private final MolangScope scope;
    private final AnimationLayer[] layers;
    private final PoseBuffer to;
    private final PoseBuffer from;
    private final PoseBuffer frozen;
    private final PoseBuffer out;
    private int current = -1;
    private int previous = -1;
    private boolean transitioning;
    private boolean frozenFrom;
    private int elapsed;
    private int total;
    private Easing easing = Easing.LINEAR;
    private float weight = 1;

    AnimationController(AnimationStateMachine machine, GeometryModel model, MolangScope scope) {
        this.machine = machine;
        this.scope = scope;
        List<AnimationState> states = machine.states();
        layers = new AnimationLayer[states.size()];
        for (int s = 0; s < layers.length; s++) {
            layers[s] = new AnimationLayer(model);
            AnimationState st = states.get(s);
            for (int a = 0; a < st.animations().size(); a++) {
                AnimationInstance inst = layers[s].play(st.animations().get(a));
                MolangExpr w = st.blendWeights().get(a);
                if (w != null && w.isConstant()) {
                    inst.setWeight((float) w.constantValue());
                }
            }
        }
        int bones = model.bones().size();
        to = new PoseBuffer(bones);
        from = new PoseBuffer(bones);
        frozen = new PoseBuffer(bones);
        out = new PoseBuffer(bones);
    }

    public AnimationStateMachine machine() {
        return machine;
    }

    public int currentState() {
        return current;
    }

    public String currentStateName() {
        return current < 0 ? null : machine.states().get(current).name();
    }

    public int previousState() {
        return previous;
    }

    public boolean transitioning() {
        return transitioning;
    }

    public float transitionProgress() {
        if (!transitioning || total <= 0) {
            return 1;
        }
        return Math.min(1f, (float) elapsed / total);
    }

    public AnimationLayer layer(int state) {
        return layers[state];
    }

    public AnimationLayer layer(String name) {
        return layers[index(name)];
    }

    public float weight() {
        return weight;
    }

    public void setWeight(float w) {
        weight = w;
    }

    public PoseBuffer pose() {
        return out;
    }

    public void snapTo(String name) {
        int s = index(name);
        current = s;
        previous = -1;
        transitioning = false;
        frozenFrom = false;
        enter(s);
    }

    private int index(String name) {
        int s = machine.indexOf(name);
        if (s < 0) {
            throw new AnimationParseException(machine.source() + ": no state \"" + name + "\"");
        }
        return s;
    }

    private void enter(int s) {
        AnimationState st = machine.states().get(s);
        if (st.restart()) {
            layers[s].restart();
        }
        if (st.onEnter() != null) {
            st.onEnter().eval(scope);
        }
    }

    private int select() {
        List<AnimationState> states = machine.states();
        for (int i = 0; i < states.size(); i++) {
            MolangExpr when = states.get(i).playsWhen();
            if (when == null || when.eval(scope) != 0) {
                return i;
            }
        }
        return current >= 0 ? current : states.size() - 1;
    }

    void tickInto(PoseBuffer target, double seconds, AnimTimeBinding binding) {
        binding.clear();
        int sel = select();
        if (sel != current) {
            if (current < 0) {
                current = sel;
                enter(sel);
            } else {
                if (transitioning) {
                    frozen.copyFrom(out);
                    frozenFrom = true;
                    previous = -1;
                } else {
                    previous = current;
                    frozenFrom = false;
                }
                current = sel;
                enter(sel);
                AnimationState st = machine.states().get(sel);
                total = st.transitionTicks() >= 0 ? st.transitionTicks() : machine.defaultTransitionTicks();
                easing = st.transitionEasing() != null ? st.transitionEasing() : machine.defaultTransitionEasing();
                elapsed = 0;
                transitioning = total > 0;
                if (!transitioning) {
                    previous = -1;
                    frozenFrom = false;
                }
            }
        }
        runState(current, to, seconds, binding);
        if (transitioning) {
            float t = easing.apply((double) elapsed / total);
            PoseBuffer source;
            if (frozenFrom) {
                source = frozen;
            } else {
                runState(previous, from, seconds, binding);
                source = from;
            }
            out.lerp(source, to, t);
            elapsed++;
            if (elapsed > total) {
                transitioning = false;
                frozenFrom = false;
            }
        } else {
            out.copyFrom(to);
        }
        binding.clear();
        target.addWeighted(out, weight);
    }

    private void runState(int s, PoseBuffer into, double seconds, AnimTimeBinding binding) {
        AnimationState st = machine.states().get(s);
        List<AnimationInstance> instances = layers[s].instances();
        for (int a = 0; a < instances.size(); a++) {
            MolangExpr w = st.blendWeights().get(a);
            if (w != null && !w.isConstant()) {
                binding.clear();
                instances.get(a).setWeight((float) w.eval(scope));
            }
        }
        into.reset();
        layers[s].evaluateInto(into, scope, binding);
        layers[s].advance(seconds, scope, binding);
    }
}
