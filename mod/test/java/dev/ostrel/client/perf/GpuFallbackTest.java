package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestPlatform;
import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * The GPU-bound components with injected failures: each switches itself off, logs once, reads off
 * from then on and leaves the game's own path to draw.
 */
class GpuFallbackTest {
    private TestPlatform platform;
    private long now = 1_000_000_000L;

    @BeforeEach
    void install() {
        platform = TestPlatform.install();
    }

    @AfterEach
    void close() {
        platform.close();
    }

    /** A device that records its calls and fails where told. */
    static final class FakeDevice implements TerrainMultiDraw.Device {
        boolean exists = true;
        boolean drawParameters = true;
        boolean failUpload;
        boolean failDraw;
        final List<String> calls = new ArrayList<>();

        @Override
        public boolean exists() {
            return exists;
        }

        @Override
        public boolean multiDrawDirectSeparate() {
            return true;
        }

        @Override
        public boolean shaderDrawParameters() {
            return drawParameters;
        }

        @Override
        public Object createTable(String label, int usage, long bytes) {
            calls.add("create " + label + " " + usage + " " + bytes);
            return label + "#" + calls.size();
        }

        @Override
        public void closeTable(Object table) {
            calls.add("close " + table);
        }

        @Override
        public void upload(Object table, ByteBuffer bytes) {
            if (failUpload) {
                throw new IllegalStateException("device lost");
            }
            calls.add("upload " + bytes.remaining());
        }

        @Override
        public void multiDraw(Object pass, int layer, Object table, long[] offsets, int[] counts, int[] baseVertices,
                              int from, int count) {
            if (failDraw) {
                throw new IllegalStateException("bad draw");
            }
            calls.add("draw layer " + layer + " from " + from + " count " + count);
        }
    }

    private static void note(TerrainMultiDraw md, int layer, int key, boolean own, int draws) {
        for (int i = 0; i < draws; i++) {
            md.noteDraw(layer, key, own, i * 6, own ? 4 : 0, 6, i * 4, i * 16, 64, 0, 1f);
        }
    }

    @Test
    void multiDrawCollapsesEligibleGroupsAndNamesEveryFallback() {
        FakeDevice d = new FakeDevice();
        TerrainMultiDraw md = new TerrainMultiDraw(d, () -> now, () -> true);
        assertTrue(md.beginFrame());
        note(md, 0, 11, false, 300);
        note(md, 1, 12, true, 2);
        note(md, 2, 173, false, 50);
        assertTrue(md.endFrame());
        assertTrue(md.submitGroup("pass", 0, 11, false));
        assertFalse(md.submitGroup("pass", 1, 12, false), "a group with its own index buffer draws the normal way");
        assertFalse(md.submitGroup("pass", 2, 173, false), "translucent always draws the normal way");
        assertFalse(md.submitGroup("pass", 0, 11, true), "wireframe draws the normal way");
        assertEquals(TerrainMultiDraw.CUSTOM_INDEX, md.lastFallbackReason());
        assertEquals(1, md.groupsFellBack());
        assertEquals(300, md.drawsCollapsed());
        assertTrue(d.calls.contains("create Ostrel section table (layer 0) 264 8192"), d.calls.toString());
        assertTrue(d.calls.contains("upload 4800"));
        assertTrue(d.calls.contains("draw layer 0 from 0 count 300"));
        assertNull(md.unavailableReason());
    }

    @Test
    void moreThan256GroupsFallBackForThatFrameOnly() {
        TerrainMultiDraw md = new TerrainMultiDraw(new FakeDevice(), () -> now, () -> true);
        md.beginFrame();
        for (int key = 0; key < 257; key++) {
            note(md, 0, key, false, 1);
        }
        assertFalse(md.endFrame());
        assertEquals(TerrainMultiDraw.TOO_MANY_GROUPS, md.lastFallbackReason());
        assertFalse(md.canSubmit(0, 1));
        assertTrue(md.beginFrame(), "the next frame collects again");
        note(md, 0, 1, false, 1);
        assertTrue(md.endFrame());
        assertTrue(md.canSubmit(0, 1));
    }

    @Test
    void tablesGrowByDoublingFromFourKilobytes() {
        assertEquals(4096, TerrainMultiDraw.grownSize(0, 16));
        assertEquals(8192, TerrainMultiDraw.grownSize(4096, 4097));
        assertEquals(65536, TerrainMultiDraw.grownSize(8192, 40000));
    }

    @Test
    void aDeviceWithoutDrawParametersKeepsMeasuringButNeverCollapses() {
        FakeDevice d = new FakeDevice();
        d.exists = false;
        TerrainMultiDraw md = new TerrainMultiDraw(d, () -> now, () -> true);
        assertFalse(md.beginFrame());
        assertEquals("no GPU device yet", md.unavailableReason());
        d.exists = true;
        d.drawParameters = false;
        assertFalse(md.beginFrame());
        assertTrue(md.unavailableReason().startsWith("device lacks multiDrawDirectSeparate or shaderDrawParameters"));
        assertEquals("switch off (perf.terrainMultiDraw)",
                new TerrainMultiDraw(d, () -> now, () -> false).unavailableReason());
        assertEquals("not probed yet (no frame drawn)", new TerrainMultiDraw(d, () -> now, () -> true).unavailableReason());
    }

    @Test
    void aFailedUploadOrDrawSwitchesMultiDrawOffForGoodAndReleasesTheTables() {
        for (boolean atDraw : new boolean[] {false, true}) {
            FakeDevice d = new FakeDevice();
            TerrainMultiDraw md = new TerrainMultiDraw(d, () -> now, () -> true);
            md.beginFrame();
            note(md, 0, 1, false, 4);
            d.failUpload = !atDraw;
            boolean ready = md.endFrame();
            if (atDraw) {
                assertTrue(ready);
                d.failDraw = true;
                assertFalse(md.submitGroup("pass", 0, 1, false), "the group is then drawn the normal way");
                assertTrue(d.calls.stream().anyMatch(c -> c.startsWith("close ")), "tables released");
            } else {
                assertFalse(ready);
            }
            assertTrue(md.broken());
            assertFalse(md.beginFrame(), "off for the rest of the game");
            assertTrue(md.unavailableReason().startsWith(atDraw ? "multi-draw submission failed: " : "frame upload failed: "));
        }
        assertEquals(1, platform.count("Ostrel terrain multi-draw disabled: frame upload failed: "));
        assertEquals(1, platform.count("Ostrel terrain multi-draw disabled: multi-draw submission failed: "));
    }

    /** Targets for render scale that fail where told. */
    static final class FakeTargets implements RenderScale.Targets {
        String gate;
        boolean failAllocation;
        boolean failBlit;
        final List<String> calls = new ArrayList<>();

        @Override
        public int mainWidth() {
            return 1920;
        }

        @Override
        public int mainHeight() {
            return 1080;
        }

        @Override
        public String failingGate() {
            return gate;
        }

        @Override
        public void prepareWorldTarget(int width, int height) {
            if (failAllocation) {
                throw new IllegalStateException("out of video memory");
            }
            calls.add("world " + width + "x" + height);
        }

        @Override
        public void swapIn() {
            calls.add("swap");
        }

        @Override
        public void blitAndRestore() {
            if (failBlit) {
                throw new IllegalStateException("blit");
            }
            calls.add("blit");
        }

        @Override
        public void restore() {
            calls.add("restore");
        }

        @Override
        public void requestSkyReset() {
            calls.add("sky");
        }
    }

    @Test
    void renderScaleRendersAtThreeQuartersAndLogsEachGateOnce() {
        FakeTargets t = new FakeTargets();
        RenderScale rs = new RenderScale(t, () -> true);
        t.gate = "Distant Horizons is installed";
        assertFalse(rs.beginWorld());
        assertFalse(rs.beginWorld());
        assertEquals(1, platform.count("Ostrel render scale inactive: Distant Horizons is installed"));
        t.gate = null;
        assertTrue(rs.beginWorld());
        rs.endWorld();
        assertEquals(List.of("sky", "world 1440x810", "swap", "blit"), t.calls);
        assertEquals(0.75, rs.scale());
    }

    @Test
    void eachRenderScaleFailureSwitchesItOffForGood() {
        String[][] cases = {{"alloc", "world target allocation"}, {"blit", "upscale blit"},
            {"reenter", "world phase re-entered while still swapped"},
            {"boundary", "frame boundary reached with the world target still swapped in"}};
        for (String[] c : cases) {
            FakeTargets t = new FakeTargets();
            RenderScale rs = new RenderScale(t, () -> true);
            t.failAllocation = c[0].equals("alloc");
            t.failBlit = c[0].equals("blit");
            rs.beginWorld();
            switch (c[0]) {
                case "blit" -> rs.endWorld();
                case "reenter" -> rs.beginWorld();
                case "boundary" -> rs.boundary();
                default -> { }
            }
            assertTrue(rs.broken(), c[0]);
            assertFalse(rs.switchReadsOn(), c[0]);
            assertEquals(1.0, rs.scale(), c[0]);
            assertFalse(rs.beginWorld(), c[0] + ": full size from then on");
            assertEquals(1, platform.count("Ostrel render scale disabled (" + c[1]), c[0]);
        }
    }

    /** A HUD backend that fails where told. */
    static final class FakeHud implements HudCompositor.Backend {
        boolean failCapture;
        int cached;
        int released;

        @Override
        public void ensure(int width, int height) {}

        @Override
        public void renderCapture() {
            if (failCapture) {
                throw new IllegalStateException("target lost");
            }
        }

        @Override
        public void drawCached() {
            cached++;
        }

        @Override
        public void release() {
            released++;
        }
    }

    private static HudCompositor.HudState hud(float health) {
        return new HudCompositor.HudState(0, 1, 1, 2, 0, health, 20, 300, 5, 0.5f, 0, 10, 0, 0, 2, 1920, 1080);
    }

    @Test
    void theHudCompositorRefreshesOnChangesAndServesTheTextureBetween() {
        FakeHud b = new FakeHud();
        HudCompositor c = new HudCompositor(b, () -> true, () -> 60);
        assertFalse(c.beginExtract(true, hud(20), now, 100), "the first frame captures");
        c.renderCapture();
        now += 5_000_000L;
        assertTrue(c.beginExtract(true, hud(20), now, 100), "nothing changed within 1/60 s");
        now += 1_000_000L;
        assertFalse(c.beginExtract(true, hud(19), now, 100), "health changed");
        c.renderCapture();
        now += 1_000_000L;
        assertFalse(c.beginExtract(true, hud(19), now, 101), "a new game tick");
        c.renderCapture();
        now += 1_000_000L;
        HudCompositorSignals.signal();
        assertFalse(c.beginExtract(true, hud(19), now, 101), "a chat message arrived");
        c.renderCapture();
        now += 17_000_000L;
        assertFalse(c.beginExtract(true, hud(19), now, 101), "1/60 s passed");
        assertFalse(c.beginExtract(false, hud(19), now, 101), "a screen open: the game draws");
        assertEquals(1, b.cached);
        assertEquals(4, c.captures());
    }

    @Test
    void aFailingCaptureSwitchesTheCompositorOffAndTheGameDrawsItsHud() {
        FakeHud b = new FakeHud();
        HudCompositor c = new HudCompositor(b, () -> true, () -> 60);
        b.failCapture = true;
        assertFalse(c.beginExtract(true, hud(20), now, 1));
        c.renderCapture();
        assertTrue(c.broken());
        assertFalse(c.switchReadsOn());
        assertEquals(1, b.released);
        for (int i = 0; i < 3; i++) {
            now += 1_000_000L;
            assertFalse(c.beginExtract(true, hud(20), now, 1));
            c.renderCapture();
        }
        assertEquals(HudCompositor.Mode.VANILLA, c.mode());
        assertEquals(1, platform.count("Ostrel HUD compositor disabled (capture render: "));
    }
}
