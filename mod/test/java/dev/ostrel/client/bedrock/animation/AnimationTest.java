package dev.ostrel.client.bedrock.animation;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.bedrock.BedrockSamples;
import dev.ostrel.client.bedrock.FakeQueries;
import dev.ostrel.client.bedrock.geometry.BonePose;
import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.molang.MolangLibrary;
import dev.ostrel.client.molang.MolangParser;
import dev.ostrel.client.molang.MolangScope;
import dev.ostrel.client.molang.MolangSymbols;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class AnimationTest {
    private static final float EPS = 1e-4f;
    private MolangParser molang;
    private MolangScope scope;
    private FakeQueries queries;
    private GeometryModel model;

    @BeforeEach
    void setUp() {
        molang = new MolangParser(new MolangSymbols(), MolangLibrary.standard());
        scope = molang.newScope();
        // The scope remembers which queries its resolver knows, so every query a test changes is known from the start.
        queries = new FakeQueries(scope).set("ground_speed", 0).set("is_crouching", 0).set("anim_time", 0)
                .set("delta_time", 0.05);
        model = GeometryModel.load(BedrockSamples.read("lantern_hat.geo.json"), "lantern_hat.geo.json");
    }

    private Animation one(String animationJson) {
        return BedrockAnimationParser.parse("{\"animations\":{\"a\":" + animationJson + "}}", "t.json", molang)
                .get("a");
    }

    private float sampleX(AnimChannel channel, double t) {
        float[] out = new float[3];
        channel.sample(t, scope, out);
        return out[0];
    }

    @ParameterizedTest(name = "t={0}")
    @CsvSource({"-1, 0", "0, 0", "0.5, 5", "0.999, 9.99", "1, 20", "1.5, 30", "2, 40", "3, 40"})
    void keyframesSampleAtAndBetweenKeysWithPreAndPost(double t, float expected) {
        AnimChannel c = one("{\"bones\":{\"hat\":{\"rotation\":{\"0\":[0,0,0],\"1\":{\"pre\":[10,0,0],\"post\":[20,0,0]},"
                + "\"2\":[40,0,0]}}}}").bones().get(0).rotation();
        assertEquals(expected, sampleX(c, t), 0.01f);
    }

    @Test
    void singleKeysStepEasingCatmullRomAndMolangChannels() {
        AnimChannel single = one("{\"bones\":{\"hat\":{\"rotation\":{\"0.5\":{\"pre\":[1,1,1],\"post\":[7,7,7]}}}}}")
                .bones().get(0).rotation();
        for (double t : new double[] {0, 0.5, 3}) {
            assertEquals(7, sampleX(single, t), EPS, "one keyframe gives its post value at " + t);
        }
        AnimChannel step = one("{\"bones\":{\"hat\":{\"position\":{\"0.0\":[1,0,0],\"1.0\":{\"vector\":[9,0,0],"
                + "\"easing\":\"step\"}}}}}").bones().get(0).position();
        for (double t : new double[] {0, 0.3, 0.99}) {
            assertEquals(1, sampleX(step, t), EPS);
        }
        assertEquals(9, sampleX(step, 1), EPS);

        Animation idle = BedrockAnimationParser.parse(BedrockSamples.read("lantern_hat.animation.json"), "hat.json",
                molang).get("animation.lantern_hat.idle");
        AnimChannel arm = idle.bones().get(0).rotation();
        float[] out = new float[3];
        arm.sample(0.5, scope, out);
        assertEquals(-6, out[2], EPS, "a Catmull-Rom segment passes through its keys");
        arm.sample(0.75, scope, out);
        assertTrue(out[2] < -6 && out[2] > -10, "between the keys: " + out[2]);
        // Fed in reverse, the hint must not return a stale segment.
        arm.sample(0.25, scope, out);
        assertTrue(out[2] < 0 && out[2] > -6, "earlier segment after a later one: " + out[2]);
        AnimChannel lantern = idle.bones().get(1).rotation();
        queries.set("anim_time", 0.5);
        assertEquals(8, sampleX(lantern, 0.5), EPS, "math.sin(0.5 * 180) * 8");
    }

    @ParameterizedTest(name = "loop {0}, length {1}, from {3}")
    @CsvSource(quoteCharacter = '`', textBlock = """
            true, 2, ``, 1.98, 0.03, false
            true, 2, -0.5, 1.0, 1.5, false
            `"hold_on_last_frame"`, 1, ``, 0.98, 1, false
            `"once"`, 1, ``, 0.98, 1, true
            false, 1, ``, 0.5, 0.55, false
            """)
    void advancingFollowsTheLoopMode(String loop, double length, String timeUpdate, double from, double expected,
            boolean finished) {
        AnimTimeBinding binding = new AnimTimeBinding(queries, scope.querySlot("anim_time"));
        scope.setQueryResolver(binding);
        Animation a = one("{\"loop\":" + loop + ",\"animation_length\":" + length
                + (timeUpdate.isEmpty() ? "" : ",\"anim_time_update\":\"" + timeUpdate + "\"")
                + ",\"bones\":{\"hat\":{\"rotation\":[0,0,0]}}}");
        AnimationInstance i = new AnimationInstance(a, model);
        i.setAnimTime(from);
        i.advance(0.05, scope, binding);
        assertEquals(expected, i.animTime(), 1e-9);
        assertEquals(finished, i.finished());
    }

    @Test
    void endlessAnimationsAndLengthsFromKeys() {
        MolangScope s = scope;
        AnimTimeBinding binding = new AnimTimeBinding(queries, s.querySlot("anim_time"));
        s.setQueryResolver(binding);
        Animation endless = one("{\"loop\":false,\"bones\":{\"hat\":{\"rotation\":[\"q.anim_time\",0,0]}}}");
        assertEquals(0, endless.length());
        AnimationInstance e = new AnimationInstance(endless, model);
        for (int t = 0; t < 100; t++) {
            e.advance(0.05, s, binding);
        }
        assertEquals(5, e.animTime(), 1e-9);
        assertFalse(e.finished(), "without keyframes or a length an animation is endless");

        Map<String, Animation> sample = BedrockAnimationParser.parse(BedrockSamples.read("lantern_hat.animation.json"),
                "hat.json", molang);
        assertEquals(0.25, sample.get("animation.lantern_hat.sneak").length(), 1e-9, "length from the last key");
        assertEquals(Animation.LoopMode.HOLD, sample.get("animation.lantern_hat.sneak").loop());
        assertEquals(Animation.LoopMode.LOOP, sample.get("animation.lantern_hat.walk").loop());
        assertNull(one("{\"blend_weight\":1,\"bones\":{\"hat\":{\"rotation\":[0,0,0]}}}").blendWeight(),
                "a constant weight of 1 is dropped");
    }

    @Test
    void playerBlendsByWeightAndInterpolatesBetweenTickPoses() {
        AnimationPlayer player = new AnimationPlayer(model, scope);
        Animation ten = one("{\"bones\":{\"hat\":{\"rotation\":[10,0,0],\"scale\":2}}}");
        Animation thirty = one("{\"bones\":{\"hat\":{\"rotation\":[30,0,0],\"scale\":1},\"nosuch\":{\"scale\":3}}}");
        player.play(ten).setWeight(0.5f);
        player.play(thirty).setWeight(0.5f);
        player.tick();
        int hat = model.indexOf("hat");
        BonePose p = player.currentPose().get(hat);
        assertEquals(20, p.rotX, EPS);
        assertEquals(1.5f, p.scaleX, EPS);
        assertEquals(List.of("nosuch"), new ArrayList<>(player.unresolvedBones()));
        assertEquals(20, player.previousPose().get(hat).rotX, EPS, "the first tick does not blend from identity");

        player.clear();
        scope.setVariable("pace", 1);
        Animation ramp = one("{\"bones\":{\"hat\":{\"rotation\":[\"q.anim_time * 100\",0,0]}}}");
        player.play(ramp);
        player.tick();
        player.tick();
        // Tick poses at anim_time 0 and 0.05: 0 and 5 degrees.
        player.apply(0.5f);
        assertEquals(2.5f, model.bone("hat").pose().rotX, EPS);
        player.apply(7f);
        assertEquals(5f, model.bone("hat").pose().rotX, EPS, "partial tick clamped to 1");

        player.clear();
        Map<String, Animation> sample = BedrockAnimationParser.parse(BedrockSamples.read("lantern_hat.animation.json"),
                "hat.json", molang);
        scope.setVariable("size", 5);
        scope.setVariable("size_weight", 0.5);
        player.play(sample.get("animation.lantern_hat.size"));
        player.tick();
        assertEquals(1.25f, player.currentPose().get(hat).scaleX, EPS, "scale 1.5 at blend_weight 0.5");
    }

    private AnimationLibrary sampleLibrary() {
        return new AnimationLibrary(molang).load(BedrockSamples.read("lantern_hat.animation.json"), "hat.json");
    }

    @Test
    void controllerSwitchesStatesWithEasedCrossFadesAndRunsOnEnterOnce() {
        AnimationLibrary lib = sampleLibrary();
        AnimationStateMachine sm = AnimationStateMachine.parse(BedrockSamples.read("lantern_hat.controller.json"),
                "hat.controller.json", lib);
        assertEquals(6, sm.defaultTransitionTicks());
        AnimationPlayer player = new AnimationPlayer(model, scope);
        AnimationController c = player.addController(sm);
        player.tick();
        assertEquals("idle", c.currentStateName(), "no condition holds: the default state");
        queries.set("ground_speed", 1);
        for (int i = 0; i < 3; i++) {
            player.tick();
        }
        assertEquals("walk", c.currentStateName());
        assertEquals(1, scope.variable("walks"), EPS, "on_enter ran once on entering");
        assertTrue(c.transitioning());
        assertEquals("idle", sm.states().get(c.previousState()).name());

        assertEquals("hat.controller.json: no state \"swim\"",
                assertThrows(AnimationParseException.class, () -> c.snapTo("swim")).getMessage());
        c.snapTo("sneak");
        assertFalse(c.transitioning());
        assertEquals(-1, c.previousState());
    }

    /** Two states whose hat rotation is 0 and 100, switched by v.mode. */
    private AnimationController fader(AnimationPlayer player, int ticks, String easing) {
        AnimationLibrary lib = new AnimationLibrary(molang)
                .load("{\"animations\":{\"zero\":{\"bones\":{\"hat\":{\"rotation\":[0,0,0]}}},"
                        + "\"hundred\":{\"bones\":{\"hat\":{\"rotation\":[100,0,0]}}},"
                        + "\"fifty\":{\"bones\":{\"hat\":{\"rotation\":[50,0,0]}}}}}", "f.json");
        AnimationStateMachine sm = AnimationStateMachine.builder("f")
                .defaultTransition(ticks, Easing.lookup(easing).orElseThrow())
                .state("up", molang.compile("v.mode == 1"), -1, null, lib.get("hundred"))
                .state("mid", molang.compile("v.mode == 2"), -1, null, lib.get("fifty"))
                .state("rest", null, -1, null, lib.get("zero")).build();
        return player.addController(sm);
    }

    @Test
    void crossFadeBlendsOverLengthPlusOneTicksAndRefadesFromTheFrozenBlend() {
        AnimationPlayer player = new AnimationPlayer(model, scope);
        AnimationController c = fader(player, 4, "linear");
        int hat = model.indexOf("hat");
        player.tick();
        scope.setVariable("mode", 1);
        List<Float> seen = new ArrayList<>();
        List<Boolean> fading = new ArrayList<>();
        for (int i = 0; i < 6; i++) {
            player.tick();
            seen.add(player.currentPose().get(hat).rotX);
            fading.add(c.transitioning());
        }
        assertEquals(List.of(0f, 25f, 50f, 75f, 100f, 100f), seen);
        assertEquals(List.of(true, true, true, true, false, false), fading, "4 ticks of fade blend over 5 ticks");
        assertFalse(c.transitioning());

        // Back to rest, then to mid half way: the fade to mid starts from the frozen 50, not from rest (0).
        scope.setVariable("mode", 0);
        player.tick();
        player.tick();
        player.tick();
        assertEquals(50f, player.currentPose().get(hat).rotX, EPS);
        scope.setVariable("mode", 2);
        player.tick();
        assertEquals(50f, player.currentPose().get(hat).rotX, EPS, "t = 0 of the new fade is the frozen blend");
        player.tick();
        assertEquals(50f, player.currentPose().get(hat).rotX, EPS, "frozen 50 towards 50 stays 50");
        assertEquals(-1, c.previousState(), "the state faded from is dropped");

        AnimationPlayer eased = new AnimationPlayer(model, scope);
        scope.setVariable("mode", 0);
        fader(eased, 4, "easeInQuad");
        eased.tick();
        scope.setVariable("mode", 1);
        eased.tick();
        eased.tick();
        assertEquals(6.25f, eased.currentPose().get(hat).rotX, EPS, "0.25 eased in quad");
    }

    @Test
    void machineSelectionRules() {
        AnimationLibrary lib = sampleLibrary();
        AnimationStateMachine allFalse = AnimationStateMachine.parse("{\"states\":[{\"name\":\"a\",\"plays_when\":0,"
                + "\"animations\":[]},{\"name\":\"b\",\"plays_when\":\"v.never\",\"animations\":[]}]}", "m", lib);
        AnimationPlayer p = new AnimationPlayer(model, scope);
        AnimationController c = p.addController(allFalse);
        p.tick();
        assertEquals("b", c.currentStateName(), "all conditions false on the first tick: the last state");
        assertFalse(allFalse.states().get(0).isDefault(), "a constant 0 stays a condition");

        AnimationStateMachine always = AnimationStateMachine.parse("{\"states\":[{\"name\":\"a\",\"plays_when\":1,"
                + "\"animations\":[]},{\"name\":\"b\",\"plays_when\":\"1\",\"animations\":[]}]}", "m", lib);
        assertTrue(always.states().get(0).isDefault());
        AnimationPlayer p2 = new AnimationPlayer(model, scope);
        AnimationController c2 = p2.addController(always);
        for (int i = 0; i < 3; i++) {
            p2.tick();
            assertEquals("a", c2.currentStateName());
        }
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiterString = " => ", quoteCharacter = '`', textBlock = """
            `{"format_version":"1.10.0","animation_controllers":{}}` => `t.json: no "animations" object — format_version 1.10.0 is not the 1.8.0-style layout`
            `{}` => `t.json: no "animations" object (and no format_version either — is this a Bedrock animation file?)`
            `{"animations":{}}` => `t.json: "animations" is empty`
            `{"animations":{"a":{"loop":"maybe"}}}` => `t.json [a]: unknown loop mode "maybe" — expected true, false or "hold_on_last_frame"`
            `{"animations":{"a":{"loop":[]}}}` => `t.json [a]: "loop" must be true, false or "hold_on_last_frame"`
            `{"animations":{"a":{"animation_length":-1}}}` => `t.json [a]: animation_length must not be negative, got -1`
            `{"animations":{"a":{"animation_length":"long"}}}` => `t.json [a] animation_length: expected a number, got "long"`
            `{"animations":{"a":{"bones":{"b":{"spin":[0,0,0]}}}}}` => `t.json [a] bone "b": unknown channel "spin" — expected rotation, position or scale`
            `{"animations":{"a":{"bones":{"b":{"relative_to":{}}}}}}` => `t.json [a] bone "b": no rotation, position or scale`
            `{"animations":{"a":{"bones":{"b":{"rotation":null}}}}}` => `t.json [a] bone "b" rotation: value is null`
            `{"animations":{"a":{"bones":{"b":{"rotation":[1,2]}}}}}` => `t.json [a] bone "b" rotation: vector needs exactly 3 components, got 2`
            `{"animations":{"a":{"bones":{"b":{"rotation":[1,{},2]}}}}}` => `t.json [a] bone "b" rotation[1]: component must be a number or a Molang string, got {}`
            `{"animations":{"a":{"bones":{"b":{"rotation":{}}}}}}` => `t.json [a] bone "b" rotation: keyframe map is empty`
            `{"animations":{"a":{"bones":{"b":{"rotation":{"x":0}}}}}}` => `t.json [a] bone "b" rotation: keyframe key "x" is not a timestamp in seconds`
            `{"animations":{"a":{"bones":{"b":{"rotation":{"0.5":0,"0.50":1}}}}}}` => `t.json [a] bone "b" rotation: duplicate keyframe timestamp 0.50`
            `{"animations":{"a":{"bones":{"b":{"rotation":{"0":{"lerp_mode":"linear"}}}}}}}` => `t.json [a] bone "b" rotation @0: lerp_mode keyframe without "pre" or "post"`
            `{"animations":{"a":{"bones":{"b":{"rotation":{"0":{"post":0,"lerp_mode":"step"}}}}}}}` => `t.json [a] bone "b" rotation @0: unknown lerp_mode "step" — expected "linear" or "catmullrom"`
            `{"animations":{"a":{"bones":{"b":{"rotation":{"0":{"vector":0,"easing":"wobble"}}}}}}}` => `t.json [a] bone "b" rotation @0: unknown easing "wobble" — known: linear, step, easeInSine, easeOutSine, easeInOutSine, easeInQuad, easeOutQuad, easeInOutQuad, easeInCubic, easeOutCubic, easeInOutCubic, easeInQuart, easeOutQuart, easeInOutQuart, easeInQuint, easeOutQuint, easeInOutQuint, easeInExpo, easeOutExpo, easeInOutExpo, easeInCirc, easeOutCirc, easeInOutCirc, easeInBack, easeOutBack, easeInOutBack, easeInElastic, easeOutElastic, easeInOutElastic, easeInBounce, easeOutBounce, easeInOutBounce`
            `{"animations":{"a":{"bones":{"b":{"rotation":{"0":{"pre":{"x":1}}}}}}}}` => `t.json [a] bone "b" rotation @0 pre: keyframe value object needs a "vector"`
            `{"animations":{"a":{"bones":{"b":{"rotation":"1 +"}}}}}` => MOLANG
            """)
    void animationRefusals(String json, String message) {
        AnimationParseException e = assertThrows(AnimationParseException.class,
                () -> BedrockAnimationParser.parse(json, "t.json", molang));
        if (message.equals("MOLANG")) {
            assertTrue(e.getMessage().startsWith("t.json [a] bone \"b\" rotation: bad Molang \"1 +\" at line 1, column "),
                    e.getMessage());
        } else {
            assertEquals(message, e.getMessage());
        }
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiterString = " => ", quoteCharacter = '`', textBlock = """
            `{"states":[{"name":"a","animations":[]},{"name":"a","animations":[]}]}` => `m: duplicate state name "a"`
            `{"states":[]}` => `m: "states" is empty`
            `{"default_transition_ticks":-2,"states":[{}]}` => `m: default_transition_ticks must not be negative, got -2`
            `{"default_transition_ticks":"x","states":[{}]}` => `m default_transition_ticks: expected a whole number of ticks, got "x"`
            `{"states":[{"name":"a"}]}` => `m state "a": needs an "animations" array`
            `{"states":[{"animations":["nope"]}]}` => `m state "state0": unknown animation "nope"`
            `{"states":[{"animations":[3]}]}` => `m state "state0": animations[0] must be an animation id or {"animation": id, "blend_weight": …}`
            `{"states":[{"animations":[],"transition_ticks":-1}]}` => `m state "state0": transition_ticks must not be negative, got -1`
            `[]` => `m: state_machine must be a JSON object`
            """)
    void machineRefusals(String json, String message) {
        AnimationLibrary lib = sampleLibrary();
        assertEquals(message, assertThrows(AnimationParseException.class,
                () -> AnimationStateMachine.parse(json, "m", lib)).getMessage());
    }

    @Test
    void libraryRefusesDuplicatesAndNamesWhatItKnows() {
        AnimationLibrary lib = sampleLibrary();
        assertEquals(5, lib.size());
        assertEquals("other.json: animation \"animation.lantern_hat.idle\" is already defined in hat.json",
                assertThrows(AnimationParseException.class, () -> lib.load(
                        "{\"animations\":{\"x\":{},\"animation.lantern_hat.idle\":{}}}", "other.json")).getMessage());
        assertEquals(5, lib.size(), "nothing of a refused file is added");
        assertEquals("no animation \"x\" \u2014 known: (none)",
                assertThrows(AnimationParseException.class, () -> new AnimationLibrary(molang).get("x")).getMessage());
        assertEquals("f: no states", assertThrows(AnimationParseException.class,
                () -> AnimationStateMachine.builder("f").build()).getMessage());
        assertEquals(32, Easing.values().length);
        assertEquals(Easing.STEP, Easing.lookup("Constant").orElseThrow());
        assertEquals(Easing.IN_OUT_BACK, Easing.lookup("ease_in-out back").orElseThrow());
        for (Easing e : Easing.values()) {
            assertEquals(0, e.apply(0), e.name());
            assertEquals(1, e.apply(1), e.name());
        }
        assertEquals(0.5f, Easing.IN_OUT_SINE.apply(0.5), EPS);
        assertEquals(0.75f, Easing.OUT_QUAD.apply(0.5), EPS);
    }
}
