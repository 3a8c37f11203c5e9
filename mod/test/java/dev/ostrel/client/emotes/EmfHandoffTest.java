package dev.ostrel.client.emotes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteModel;
import dev.ostrel.client.emotes.engine.EmoteRenderState;
import dev.ostrel.client.emotes.render.EmfEmoteCompat;
import dev.ostrel.testing.TestPlatform;
import java.util.ArrayList;
import java.util.List;
import java.util.function.IntPredicate;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class EmfHandoffTest {
    static final class FakeEmf implements EmfEmoteCompat.Port {
        final boolean installed, accepts, throwsOnRegister, armFails, replaceFails;
        final List<Integer> replaced = new ArrayList<>();

        FakeEmf(boolean installed, boolean accepts, boolean throwsOnRegister, boolean armFails, boolean replaceFails) {
            this.installed = installed;
            this.accepts = accepts;
            this.throwsOnRegister = throwsOnRegister;
            this.armFails = armFails;
            this.replaceFails = replaceFails;
        }

        @Override public boolean installed() { return installed; }
        @Override public boolean registerPauseCondition(IntPredicate p) throws Exception {
            if (throwsOnRegister) {
                throw new NoSuchMethodException("registerPauseCondition");
            }
            return accepts;
        }
        @Override public void armBipedAccess() throws Exception {
            if (armFails) {
                throw new ClassNotFoundException("EMFBipedPose");
            }
        }
        @Override public void replaceBipedPose(EmoteRenderState state, EmoteModel model) throws Exception {
            if (replaceFails) {
                throw new IllegalStateException("no pose");
            }
            replaced.add(state.entityId());
        }
        @Override public boolean hasBipedPose(EmoteRenderState state) { return true; }
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "false | true  | false | false | ",
        "true  | true  | false | false | Ostrel: EMF pause condition registered (emotes own the player pose)",
        "true  | false | false | false | Ostrel: EMF pause condition REFUSED (emotes own the player pose)",
        "true  | true  | true  | false | Ostrel: EMF emote handoff unavailable",
    })
    void startLogsWhatHappened(boolean installed, boolean accepts, boolean fails, boolean armFails, String line) {
        try (TestPlatform platform = TestPlatform.install()) {
            EmoteEngine engine = new EmoteEngine(new FakeHost(), new FakeLink(), () -> 0L, false);
            new EmfEmoteCompat(new FakeEmf(installed, accepts, fails, armFails, false), engine).start(id -> true);
            if (line == null) {
                assertEquals(0, platform.count("EMF"), "without the mod nothing is said about it");
            } else {
                assertEquals(1, platform.count(line));
            }
        }
    }

    @Test
    void layersGetTheEmotePoseUntilTheRecaptureFails() {
        try (TestPlatform platform = TestPlatform.install()) {
            FakeHost host = new FakeHost();
            EmoteEngine engine = new EmoteEngine(host, new FakeLink(), () -> 0L, false);
            FakeEmf emf = new FakeEmf(true, true, false, false, false);
            EmfEmoteCompat compat = new EmfEmoteCompat(emf, engine);
            compat.start(id -> true);
            assertEquals(1, platform.count("Ostrel: EMF biped-pose access armed"));
            ClipPlaybackTest.FakeModel model = new ClipPlaybackTest.FakeModel(true);
            engine.assertLayerPose(model, FakeHost.state(5, 10));
            assertTrue(emf.replaced.isEmpty(), "no emote poses that player");
            engine.setPreview(5, engine.catalog().byId("t_pose"));
            engine.assertLayerPose(model, FakeHost.state(5, 11));
            assertEquals(List.of(5), emf.replaced);

            FakeEmf broken = new FakeEmf(true, true, false, false, true);
            EmfEmoteCompat off = new EmfEmoteCompat(broken, engine);
            off.start(id -> true);
            engine.assertLayerPose(model, FakeHost.state(5, 12));
            assertFalse(off.recapturing(), "a failure switches the recapture off");
        }
    }
}
