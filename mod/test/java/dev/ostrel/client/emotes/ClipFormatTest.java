package dev.ostrel.client.emotes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.emotes.anim.ClipCurve;
import dev.ostrel.client.emotes.anim.EmoteClip;
import dev.ostrel.client.emotes.rig.Rig;
import dev.ostrel.client.emotes.rig.RigPose;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ClipFormatTest {
    static EmoteClip clip(String json) throws EmoteClip.ClipException {
        return EmoteClip.parse(json, "t.json");
    }

    static String oneChannel(String keys, int length, boolean loop) {
        return "{\"length\":" + length + ",\"loop\":" + loop + ",\"bones\":{\"head\":{\"rotation\":{\"x\":[" + keys
                + "]}}}}";
    }

    static ClipCurve headX(String keys, int length, boolean loop) throws Exception {
        return clip(oneChannel(keys, length, loop)).channel(Rig.HEAD, EmoteClip.ROTATION, 0);
    }

    @Test
    void curvesMatchHandValues() throws Exception {
        ClipCurve lin = headX("{\"frame\":0,\"value\":0,\"interp\":\"LINEAR\"},{\"frame\":10,\"value\":2,\"interp\":\"LINEAR\"}", 20, false);
        assertEquals(0.5f, lin.evaluate(2.5f, null, 0), 1e-6);
        assertEquals(0f, lin.evaluate(-3, null, 0), 1e-6, "before the first key: the first value");
        assertEquals(2f, lin.evaluate(15, null, 0), 1e-6, "after the last key: its value");

        ClipCurve step = headX("{\"frame\":0,\"value\":1,\"interp\":\"step\"},{\"frame\":10,\"value\":5,\"interp\":\"CONSTANT\"}", 20, false);
        assertEquals(1f, step.evaluate(9.9f, null, 0), 1e-6, "step is constant");

        // Handles at thirds make the Bezier linear in time: value = frame / 10.
        ClipCurve straight = headX("{\"frame\":0,\"value\":0,\"left\":[0,0],\"right\":[3.333333,0.3333333]},"
                + "{\"frame\":10,\"value\":1,\"left\":[6.666667,0.6666667],\"right\":[10,1]}", 20, false);
        assertEquals(0.25f, straight.evaluate(2.5f, null, 0), 1e-4);
        // Flat handles: an ease; at the middle frame the value is half, a quarter in it is below linear.
        ClipCurve ease = headX("{\"frame\":0,\"value\":0,\"left\":[0,0],\"right\":[5,0]},"
                + "{\"frame\":10,\"value\":1,\"left\":[5,1],\"right\":[10,1]}", 20, false);
        assertEquals(0.5f, ease.evaluate(5, null, 0), 1e-4);
        assertTrue(ease.evaluate(2.5f, null, 0) < 0.25f);
    }

    @Test
    void loopingChannelUsesTheSeamSegment() throws Exception {
        ClipCurve c = headX("{\"frame\":0,\"value\":0,\"interp\":\"LINEAR\"},{\"frame\":10,\"value\":1,\"interp\":\"LINEAR\"}",
                20, true);
        assertEquals(3, c.segmentCount() + 1, "two keys and the seam");
        assertEquals(0.5f, c.evaluate(15, null, 0), 1e-6, "halfway from the last key back to the first at 20");
        int[] hints = {0};
        // Walking forward and back through the hint finds the right segment each time.
        assertEquals(0.5f, c.evaluate(5, hints, 0), 1e-6);
        assertEquals(0.8f, c.evaluate(12, hints, 0), 1e-6);
        assertEquals(0.2f, c.evaluate(2, hints, 0), 1e-6);
    }

    @Test
    void handlesPastTheNextKeyArePulledIn() throws Exception {
        ClipCurve c = headX("{\"frame\":0,\"value\":0,\"left\":[0,0],\"right\":[30,3]},"
                + "{\"frame\":10,\"value\":1,\"left\":[-20,1],\"right\":[10,1]}", 20, false);
        float[] s = c.segment(0);
        assertTrue(s[2] <= 10 && s[4] >= 0, "both control points within the segment");
        assertEquals(1.0f, s[3], 1e-5, "value pulled by the same factor");
        float prev = Float.NEGATIVE_INFINITY;
        for (float f = 0; f <= 10; f += 0.25f) {
            float v = c.evaluate(f, null, 0);
            assertTrue(Float.isFinite(v));
            prev = v;
        }
        assertEquals(1f, prev, 1e-4);
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "[] | not a JSON object",
        "{\"length\":10,\"format_version\":2} | format_version 2 is not supported (expected 1)",
        "{\"length\":10,\"fps\":30} | fps 30 is not supported — a frame is a client tick, so fps must be 20",
        "{} | missing 'length' (clip length in frames)",
        "{\"length\":-1} | 'length' must be a positive number of frames, was -1",
        "{\"length\":10,\"blend_in\":-1} | 'blend_in'/'blend_out' must not be negative",
        "{\"length\":10,\"loop\":1} | 'loop' must be true or false",
        "{\"length\":10,\"bones\":{\"tail\":{}}} | unknown bone 'tail' — the rig has root, low_body, body, head",
        "{\"length\":10,\"bones\":{\"head\":{\"spin\":{}}}} | bone 'head', channel spin: unknown channel group (expected location, rotation or scale)",
        "{\"length\":10,\"bones\":{\"head\":{\"rotation\":{\"w\":[]}}}} | bone 'head', channel rotation.w: unknown axis (expected x, y or z)",
        "{\"length\":10,\"bones\":{\"head\":{\"rotation\":{\"x\":[{\"value\":1}]}}}} | bone 'head', channel rotation.x: keyframe 0 has no 'frame'",
        "{\"length\":10,\"bones\":{\"head\":{\"rotation\":{\"x\":[{\"frame\":1}]}}}} | keyframe 0 has no 'value'",
        "{\"length\":10,\"bones\":{\"head\":{\"rotation\":{\"x\":[{\"frame\":2,\"value\":0,\"interp\":\"LINEAR\"},{\"frame\":2,\"value\":1,\"interp\":\"LINEAR\"}]}}}} | keyframes must be sorted and distinct: frame 2 follows frame 2",
        "{\"length\":10,\"bones\":{\"head\":{\"rotation\":{\"x\":[{\"frame\":0,\"value\":0,\"interp\":\"cubic\"}]}}}} | keyframe 0 has unknown interp 'cubic' (BEZIER, LINEAR or CONSTANT)",
        "{\"length\":10,\"bones\":{\"head\":{\"rotation\":{\"x\":[{\"frame\":0,\"value\":0}]}}}} | keyframe 0 is BEZIER but has no 'left'/'right' handle",
        "{\"length\":10,\"bones\":{\"head\":{\"rotation\":{\"x\":[{\"frame\":0,\"value\":0,\"left\":[0],\"right\":[0,0]}]}}}} | keyframe 0 handles must be [frame, value] pairs",
        "{\"length\":10,\"events\":[{\"type\":\"dance\"}]} | event 0: unknown type 'dance' (prop, particle, sound or camera)",
        "{\"length\":10,\"events\":[{\"type\":\"prop\",\"prop\":\"hat\",\"from\":0,\"to\":1}]} | event 0: a prop event needs a 'bone'",
        "{\"length\":10,\"events\":[{\"type\":\"prop\",\"bone\":\"wing\"}]} | event 0: unknown bone 'wing'",
        "{\"length\":10,\"events\":[{\"type\":\"prop\",\"bone\":\"head\",\"prop\":\"hat\"}]} | event 0: a prop event needs 'from' and 'to'",
        "{\"length\":10,\"events\":[{\"type\":\"prop\",\"bone\":\"head\",\"prop\":\"hat\",\"from\":5,\"to\":2}]} | event 0: 'to' (2) is before 'from' (5)",
        "{\"length\":10,\"events\":[{\"type\":\"sound\",\"id\":\"a\"}]} | event 0: a sound event needs a 'frame'",
        "{\"length\":10,\"events\":[{\"type\":\"sound\",\"id\":\"a\",\"frame\":11}]} | event 0: frame 11 is outside 0..10",
        "{\"length\":10,\"events\":[{\"type\":\"particle\",\"bone\":\"head\",\"frame\":1}]} | event 0: missing 'effect'",
        "{\"length\":10,\"events\":[{\"type\":\"sound\",\"id\":\"Boom\",\"frame\":1}]} | event 0: 'Boom' is not a valid id (lower case [a-z0-9_.-], optionally namespace:path)",
        "{\"length\":10,\"events\":[{\"type\":\"sound\",\"id\":\"a..b\",\"frame\":1}]} | is not a valid id",
        "{\"length\":10,\"events\":[{\"type\":\"sound\",\"id\":\"a\",\"frame\":1,\"offset\":[1,2]}]} | event 0: 'offset' must have three components",
    })
    void refusedDocumentsSayWhy(String json, String message) {
        EmoteClip.ClipException e = assertThrows(EmoteClip.ClipException.class, () -> clip(json));
        assertTrue(e.getMessage().startsWith("t.json: "), e.getMessage());
        assertTrue(e.getMessage().contains(message), e.getMessage());
    }

    @Test
    void eventsAndWarnings() throws Exception {
        EmoteClip c = clip("{\"length\":20,\"author\":\"me\",\"tempo\":3,\"events\":["
                + "{\"type\":\"PROP\",\"bone\":\"prop_1\",\"prop\":\"mypack:props/hat\",\"from\":0,\"to\":20},"
                + "{\"type\":\"camera\",\"frame\":5,\"hint\":\"Close Up\"}]}");
        assertEquals(List.of("unknown field 'tempo'"), c.warnings(), "author is silent, tempo only warns");
        assertEquals(2, c.eventCount());
        assertEquals("mypack:props/hat", c.event(0).id());
        assertEquals("Close Up", c.event(1).hint(), "a camera hint is free text");

        StringBuilder many = new StringBuilder("{\"length\":10,\"events\":[");
        for (int i = 0; i < 513; i++) {
            many.append(i > 0 ? "," : "").append("{\"type\":\"sound\",\"id\":\"a\",\"frame\":1}");
        }
        EmoteClip.ClipException e = assertThrows(EmoteClip.ClipException.class, () -> clip(many + "]}"));
        assertTrue(e.getMessage().endsWith("events: 513 entries — the limit is 512"));
    }

    @Test
    void evaluateWritesDefaultsAndVisibility() throws Exception {
        EmoteClip c = clip("{\"length\":10,\"bones\":{\"prop_1\":{\"location\":{\"y\":[{\"frame\":0,\"value\":4,"
                + "\"interp\":\"LINEAR\"}]}},\"low_body\":{\"position\":{\"x\":[{\"frame\":0,\"value\":2,\"interp\":\"LINEAR\"}]}}}}");
        RigPose pose = new RigPose();
        java.util.Arrays.fill(pose.scale, 7);
        java.util.Arrays.fill(pose.visible, true);
        c.evaluate(3, pose, c.newHints());
        int visible = 0, hidden = 0;
        for (int b = 0; b < Rig.BONES; b++) {
            if (pose.visible[b]) {
                visible++;
                assertTrue(Rig.isBody(b));
            } else {
                hidden++;
            }
            assertEquals(1f, pose.scale[b * 3], "no channel: scale 1");
        }
        assertEquals(14, visible);
        assertEquals(6, hidden);
        assertEquals(4f, pose.loc[Rig.PROP_1 * 3 + 1]);
        assertEquals(2f, pose.loc[Rig.LOW_BODY * 3], "position is another name for location");
        assertTrue(c.animates(Rig.PROP_1));
        assertFalse(c.animates(Rig.HEAD));
    }
}
