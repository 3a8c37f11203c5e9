package dev.ostrel.client.cosmetics.data;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.PoseSnapshot;
import dev.ostrel.client.platform.CustomGeometry;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

class DefinitionTest {
    private static final String SRC = "cosmetics/hat/cosmetic.json";

    private static CosmeticDescriptor parse(String body) {
        return CosmeticDescriptor.parse("{\"id\":\"hat\",\"slot\":\"head\"" + body + "}", SRC);
    }

    @Test
    void refusedDefinitionsCarryTheirExactText() {
        String[][] cases = {
            {"{\"format_version\":2,\"id\":\"hat\",\"slot\":\"head\"}", "format_version 2 — this client reads 1"},
            {"{\"id\":\"Hat\",\"slot\":\"head\"}", "id 'Hat' must be [a-z0-9_]{1,64}"},
            {"{\"id\":\"hat\",\"slot\":\"hat\"}", "slot 'hat' is none of HEAD, BACK, WAIST, FEET, COMPANION"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"attached_bone\":\"tail\"}",
                "attached_bone 'tail' is none of HEAD, BODY, RIGHT_ARM, LEFT_ARM, RIGHT_LEG, LEFT_LEG, NONE"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"texture_meta\":{\"frametime\":201}}",
                "texture_meta.frametime must be between 1 and 200, got 201"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"compatibility\":{\"hide_with\":[\"hood\"]}}",
                "compatibility.hide_with 'hood' is none of helmet, chestplate, leggings, boots, elytra, parrot, "
                        + "parrot_left, parrot_right"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"materials\":{\"gem\":\"shiny\"}}",
                "materials.gem 'shiny' is none of cutout, translucent, glow, glow_translucent"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"materials\":[]}", "materials must be an object of bone → material"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"options\":{\"Size\":{\"type\":\"float\"}}}",
                "option name 'Size' must be lower_snake_case, 1–32 chars"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"options\":{\"size\":3}}", "option 'size' must be an object"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"options\":{\"size\":{\"type\":\"vector\"}}}",
                "option 'size' has no usable type (float | bool | color)"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"options\":{\"size\":{\"type\":\"float\",\"min\":1,\"max\":1}}}",
                "option 'size' has an empty range (min 1, max 1)"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":1}}", "particles.glow must be an object"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":{\"effect\":\"e\",\"bone\":\"b\",\"when\":\"1\","
                + "\"colour\":1}}}",
                "particles.glow: unknown field \"colour\" — known: bone, cooldown_ticks, effect, on, rate, state, when"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":{\"effect\":\"E-1\",\"bone\":\"b\"}}}",
                "particles.glow: effect \"E-1\" must match [a-z0-9_]{1,64} — it is the file name under "
                        + "assets/brunde/particles/"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":{\"effect\":\"e\",\"bone\":\" \"}}}",
                "particles.glow: \"bone\" names the bone or locator the effect hangs on"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":{\"effect\":\"e\",\"bone\":\"b\",\"when\":\"1\","
                + "\"state\":\"idle\"}}}", "particles.glow: give either \"when\" (Molang) or \"state\", not both"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":{\"effect\":\"e\",\"bone\":\"b\",\"on\":\"fly\"}}}",
                "particles.glow: on \"fly\" is none of land, hit, jump, step"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":{\"effect\":\"e\",\"bone\":\"b\"}}}",
                "particles.glow: nothing says when it plays — give \"when\", \"state\" or \"on\" (a permanent effect is "
                        + "\"when\": \"1\")"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":{\"effect\":\"e\",\"bone\":\"b\",\"when\":\"1\","
                + "\"rate\":\"often\"}}}", "particles.glow: rate \"often\" is neither steady nor burst"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":{\"effect\":\"e\",\"bone\":\"b\",\"on\":\"land\","
                + "\"rate\":\"steady\"}}}", "particles.glow: an event is a moment — rate has to be \"burst\""},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":{\"effect\":\"e\",\"bone\":\"b\",\"on\":\"land\","
                + "\"cooldown_ticks\":1.5}}}", "particles.glow: cooldown_ticks is a whole number of ticks ≥ 0"},
            {"{\"id\":\"hat\",\"slot\":\"head\",\"particles\":{\"glow\":{\"effect\":\"e\",\"bone\":\"b\",\"when\":\"1\","
                + "\"cooldown_ticks\":3}}}", "particles.glow: a cooldown only means something between bursts"},
            {"{\"id\":\"pet\",\"slot\":\"companion\",\"companion\":{\"states\":[{\"name\":\"idle\"},"
                + "{\"name\":\"run\",\"plays_when\":\"1\"}]}}",
                "companion — state \"idle\" has no plays_when, so it is the default — and a default that is not last "
                        + "makes every state after it unreachable"},
            {"{\"id\":\"pet\",\"slot\":\"companion\",\"companion\":{\"follow\":{\"run_distance\":6,"
                + "\"teleport_distance\":5}}}",
                "companion — follow.teleport_distance (5) must be past follow.run_distance (6) — otherwise the companion "
                        + "snaps before it ever runs"},
            {"{\"id\":\"pet\",\"slot\":\"companion\",\"companion\":{\"wander\":{\"after_s\":5},\"sleep\":{\"after_s\":4}}}",
                "companion — sleep.after_s (4) must be past the last wander threshold (5) — otherwise the companion lies "
                        + "down before it ever strolls"},
            {"{\"id\":\"pet\",\"slot\":\"companion\",\"companion\":{\"speed\":1}}",
                "companion — unknown field \"speed\" — known: attached_bone, bob, follow, follow_distance, ground, height, "
                        + "hover, look_at_player, offset, particles, physics, side_offset, sleep, smoothing, states, "
                        + "wander, wander_far"},
            {"{\"id\":\"pet\",\"slot\":\"companion\",\"companion\":{\"states\":[{\"name\":\"dance\",\"plays_when\":\"1\"}]}}",
                "companion — state \"dance\" is none of idle, follow, walk, run, fly, swim, sneak, afk, sleep"},
        };
        List<String> wrong = new ArrayList<>();
        for (String[] c : cases) {
            try {
                CosmeticDescriptor.parse(c[0], SRC);
                wrong.add("accepted: " + c[0]);
            } catch (DefinitionException e) {
                if (!e.getMessage().equals(SRC + ": " + c[1])) {
                    wrong.add("for " + c[0] + "\n  got  " + e.getMessage() + "\n  want " + SRC + ": " + c[1]);
                }
            }
        }
        assertEquals(List.of(), wrong);
    }

    @Test
    void defaultsAndLenientWordsAreRead() {
        CosmeticDescriptor d = CosmeticDescriptor.parse(
                "{\"id\":\"hat\",\"slot\":\"Head\",\"geometry\":\"#geometry.hat_big\",\"animations\":\"spin.json\"}", SRC);
        assertEquals(CosmeticSlot.HEAD, d.slot);
        assertEquals(AttachPoint.HEAD, d.attachedBone);
        assertEquals("model.geo.json", d.geometryFile);
        assertEquals("geometry.hat_big", d.geometryIdentifier);
        assertEquals(List.of("spin.json"), d.animationFiles);
        assertNull(d.textureMeta);
        CosmeticDescriptor pet = CosmeticDescriptor.parse("{\"id\":\"pet\",\"slot\":\"head\",\"attached_bone\":\"none\"}",
                SRC);
        assertEquals(AttachPoint.NONE, pet.attachedBone);
        CosmeticDescriptor.ParticleEntry land = parse(
                ",\"particles\":{\"dust\":{\"effect\":\"puff\",\"bone\":\"root\",\"on\":\"land\"}}").particles.get(0);
        assertEquals(CosmeticDescriptor.Rate.BURST, land.rate());
        assertEquals(0, land.cooldownTicks());
    }

    @Test
    void optionsClampDefaultAndStoreTheirForms() {
        CosmeticDescriptor d = parse(",\"options\":{\"glow_strength\":{\"type\":\"slider\",\"max\":1.4,\"default\":5},"
                + "\"lit\":{\"type\":\"Toggle\"},\"tint\":{\"type\":\"colour\",\"default\":\"#ff8800\"},"
                + "\"a\":{\"type\":\"color\",\"default\":255},\"b\":{\"type\":\"color\",\"default\":16711680}}");
        CosmeticOption f = d.options.get("glow_strength");
        assertEquals("Glow Strength", f.label);
        assertEquals(1.4, f.defaultValue, 1e-9);
        assertEquals("0.5", f.store(0.5));
        assertEquals("1", f.store(1.0));
        assertEquals(1.4, f.parse("9"), 1e-9);
        assertEquals(1.4, f.parse("x"), 1e-9);
        CosmeticOption lit = d.options.get("lit");
        assertEquals(1, lit.parse("TRUE"));
        assertEquals("Off", lit.show(0));
        assertEquals(0xFF8800, (int) d.options.get("tint").defaultValue);
        assertEquals(0x000255, (int) d.options.get("a").defaultValue);
        assertEquals(0xFF0000, (int) d.options.get("b").defaultValue);
        assertEquals("#ff8800", d.options.get("tint").store(0xFF8800));
        assertEquals("#FF8800", d.options.get("tint").show(0xFF8800));
        assertEquals("tint", d.tintOption().orElseThrow().name);
    }

    @Test
    void hideWithOverridesTheDefinitionMask() {
        int mask = HideRules.HELMET;
        assertEquals(mask, HideRules.effective(mask, null));
        assertEquals(HideRules.HELMET | HideRules.ELYTRA, HideRules.effective(mask, "helmet, elytra"));
        assertEquals(mask, HideRules.effective(HideRules.HELMET, "helmet,hood"));
        assertEquals(0, HideRules.effective(mask, "NONE"));
        assertTrue(HideRules.hidden(HideRules.ELYTRA, HideRules.ELYTRA));
        assertEquals("helmet,parrot", HideRules.describe(HideRules.HELMET | HideRules.PARROT));
    }

    private static byte[] header(int width, int height, int length) {
        byte[] b = new byte[length];
        byte[] sig = {(byte) 137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        System.arraycopy(sig, 0, b, 0, Math.min(sig.length, length));
        if (length >= 24) {
            for (int i = 0; i < 4; i++) {
                b[16 + i] = (byte) (width >>> (24 - 8 * i));
                b[20 + i] = (byte) (height >>> (24 - 8 * i));
            }
        }
        return b;
    }

    @Test
    void pngHeaderRefusesBeforeAnyDecoding() {
        // a 4097-wide header with nothing after it: refused from the header alone
        PngHeader.PngException big = assertThrows(PngHeader.PngException.class,
                () -> PngHeader.require(header(4097, 16, 33), 4096, 4096, "cosmetic sheet hat/texture.png"));
        assertEquals("cosmetic sheet hat/texture.png: 4097x16 exceeds 4096x4096 (33 compressed bytes)", big.getMessage());
        byte[] badSig = header(16, 16, 24);
        badSig[1] = 0;
        byte[] notIhdr = header(16, 16, 24);
        notIhdr[12] = 'X';
        Object[][] cases = {
            {new byte[0], "not a PNG: no bytes"},
            {header(16, 16, 10), "not a PNG: 10 bytes"},
            {badSig, "not a PNG: bad signature"},
            {notIhdr, "not a PNG: first chunk is not IHDR"},
            {header(0, 16, 24), "PNG declares 0x16"},
        };
        for (Object[] c : cases) {
            assertEquals(c[1], assertThrows(PngHeader.PngException.class, () -> PngHeader.size((byte[]) c[0]))
                    .getMessage());
        }
        assertEquals(new PngHeader.Size(64, 32), PngHeader.require(header(64, 32, 24), 512, 256, "cape"));
    }

    @Test
    void textureFramesFollowTheSheet() {
        assertEquals(4, TextureFrames.frameCount(64, 16));
        assertEquals(1, TextureFrames.frameCount(60, 16));
        assertEquals(20, TextureFrames.expandedCount(4, 5, true));
        assertEquals(2, TextureFrames.frameIndex(10, 5, 4));
        assertEquals(0x80808080, TextureFrames.mix(0x00000000, 0xFFFFFFFF, 0.5) | 0);
    }

    /** A model part that keeps what it is given. */
    private static final class Part implements PoseSnapshot.Part {
        final float[] v = new float[9];

        @Override
        public float x() {
            return v[0];
        }

        @Override
        public float y() {
            return v[1];
        }

        @Override
        public float z() {
            return v[2];
        }

        @Override
        public float xRot() {
            return v[3];
        }

        @Override
        public float yRot() {
            return v[4];
        }

        @Override
        public float zRot() {
            return v[5];
        }

        @Override
        public float xScale() {
            return v[6];
        }

        @Override
        public float yScale() {
            return v[7];
        }

        @Override
        public float zScale() {
            return v[8];
        }

        @Override
        public void set(float x, float y, float z, float xr, float yr, float zr, float sx, float sy, float sz) {
            float[] n = {x, y, z, xr, yr, zr, sx, sy, sz};
            System.arraycopy(n, 0, v, 0, 9);
        }
    }

    private static PoseSnapshot.Model model(Part[] parts) {
        return i -> parts[i];
    }

    @Test
    void poseSnapshotRoundTripsEveryPartInOrder() {
        Part[] a = new Part[7];
        Part[] b = new Part[7];
        for (int p = 0; p < 7; p++) {
            a[p] = new Part();
            b[p] = new Part();
            for (int k = 0; k < 9; k++) {
                a[p].v[k] = p * 10 + k + 0.5f;
            }
        }
        float[] snap = new float[PoseSnapshot.FLOATS];
        PoseSnapshot.capture(model(a), snap);
        assertEquals(41.5f, PoseSnapshot.y(snap, PoseSnapshot.LEFT_ARM));
        assertEquals(68.5f, PoseSnapshot.zScale(snap, PoseSnapshot.LEFT_LEG));
        PoseSnapshot.apply(snap, model(b));
        for (int p = 0; p < 7; p++) {
            assertArrayEquals(a[p].v, b[p].v, "part " + p);
        }
        Part[] c = new Part[7];
        for (int p = 0; p < 7; p++) {
            c[p] = new Part();
        }
        PoseSnapshot.applyRootAndBody(snap, model(c));
        assertArrayEquals(a[2].v, c[2].v);
        assertArrayEquals(new float[9], c[1].v);
    }

    @Test
    void translateAndRotateSkipsIdentitiesAndMovesInSixteenths() {
        float[] snap = new float[PoseSnapshot.FLOATS];
        for (int p = 0; p < 7; p++) {
            snap[p * 9 + 6] = snap[p * 9 + 7] = snap[p * 9 + 8] = 1;
        }
        snap[PoseSnapshot.HEAD * 9] = 16;
        snap[PoseSnapshot.HEAD * 9 + 4] = (float) (Math.PI / 2);
        CustomGeometry.Pose pose = CustomGeometry.Pose.identity();
        PoseSnapshot.translateAndRotate(snap, PoseSnapshot.HEAD, pose);
        float[] out = new float[3];
        pose.transformPosition(1, 0, 0, out);
        assertEquals(1, out[0], 1e-5);
        assertEquals(0, out[1], 1e-5);
        assertEquals(-1, out[2], 1e-5);
    }
}
