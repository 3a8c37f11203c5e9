package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;

/** Shadow-pass pose reuse through a model of plain part arrays. */
class ShadowAnimSkipTest {
    /** A model whose animation writes a given pose into its parts. */
    static final class Model implements ShadowAnimSkip.PosedModel {
        final float[][] parts;
        final boolean foreign;
        int animations;
        boolean failReads;

        Model(int count, boolean foreign) {
            parts = new float[count][9];
            this.foreign = foreign;
        }

        void animate(float v) {
            animations++;
            for (float[] p : parts) {
                java.util.Arrays.fill(p, v);
            }
        }

        @Override public int partCount() { return parts.length; }
        @Override public void readPart(int i, float[] dst, int off) {
            if (failReads) {
                throw new IllegalStateException("part gone");
            }
            System.arraycopy(parts[i], 0, dst, off, 9);
        }
        @Override public void writePart(int i, float[] src, int off) { System.arraycopy(src, off, parts[i], 0, 9); }
        @Override public boolean foreignRoot() { return foreign; }
    }

    boolean shadow;
    boolean on = true;
    final ShadowAnimSkip skip = new ShadowAnimSkip(() -> shadow, () -> on);

    /** A shadow pass followed by the main pass: arms the skip for the next shadow pass. */
    void toMainPass() {
        shadow = true;
        skip.beginGroup();
        shadow = false;
        skip.beginGroup();
    }

    void toShadowPass() {
        shadow = true;
        skip.beginGroup();
    }

    @Test
    void theMainPassPoseIsWrittenBackInTheShadowPassUnlessTheEntityMoved() {
        Model m = new Model(3, false);
        toMainPass();
        assertFalse(skip.setupAnim(m, true, 1, 64, 2, () -> m.animate(7)));
        assertEquals(1, skip.cachedPoses());
        m.animate(0); // something else disturbed the parts since
        toShadowPass();
        assertTrue(skip.setupAnim(m, true, 1, 64, 2, () -> m.animate(9)));
        assertArrayEquals(new float[] {7, 7, 7, 7, 7, 7, 7, 7, 7}, m.parts[2]);
        assertFalse(skip.setupAnim(m, true, 1.5, 64, 2, () -> m.animate(9)), "moved: a new key");
        assertArrayEquals(new float[] {9, 9, 9, 9, 9, 9, 9, 9, 9}, m.parts[0]);
        // the next main pass starts over
        shadow = false;
        skip.beginGroup();
        assertEquals(0, skip.cachedPoses());
    }

    @Test
    void modelsThatMayNotBeReusedAreAlwaysAnimated() {
        // model, entity state, switch on
        Object[][] cases = {
            {new Model(97, false), true, true},   // too many parts to store
            {new Model(0, false), true, true},
            {new Model(4, true), true, true},     // the entity-model mod's root
            {new Model(4, false), false, true},   // not an entity render state
            {new Model(4, false), true, false},   // switch off
        };
        for (Object[] c : cases) {
            Model m = (Model) c[0];
            on = (boolean) c[2];
            toMainPass();
            skip.setupAnim(m, (boolean) c[1], 0, 0, 0, () -> m.animate(1));
            toShadowPass();
            assertFalse(skip.setupAnim(m, (boolean) c[1], 0, 0, 0, () -> m.animate(2)), m.parts.length + " parts");
            assertEquals(2, m.animations);
        }
    }

    @Test
    void withoutAShadowPassTheSkipDisarmsAfterTheIdleLimit() {
        Model m = new Model(2, false);
        toMainPass();
        skip.setupAnim(m, true, 0, 0, 0, () -> m.animate(1));
        for (int i = 0; i < ShadowAnimSkip.IDLE_LIMIT; i++) {
            skip.beginGroup();
        }
        assertTrue(skip.engaged());
        skip.beginGroup();
        assertFalse(skip.engaged());
        assertEquals(0, skip.cachedPoses());
    }

    @Test
    void aFailureSwitchesTheSkipOffForGood() {
        Model m = new Model(2, false);
        m.failReads = true;
        toMainPass();
        assertFalse(skip.setupAnim(m, true, 0, 0, 0, () -> m.animate(1)));
        m.failReads = false;
        toMainPass();
        assertFalse(skip.engaged());
        skip.setupAnim(m, true, 0, 0, 0, () -> m.animate(1));
        toShadowPass();
        assertFalse(skip.setupAnim(m, true, 0, 0, 0, () -> m.animate(2)));
        assertEquals(3, m.animations);
    }
}
