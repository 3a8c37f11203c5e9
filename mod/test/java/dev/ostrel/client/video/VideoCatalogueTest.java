package dev.ostrel.client.video;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.platform.OptionStore;
import dev.ostrel.client.video.VideoCatalogue.Group;
import dev.ostrel.client.video.VideoCatalogue.Row;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;

class VideoCatalogueTest {
    static final class Options implements OptionStore {
        final Map<String, Double> numbers = new HashMap<>();
        final Map<String, String> choices = new HashMap<>();

        public double number(String key, double fallback) {
            return numbers.getOrDefault(key, fallback);
        }

        public void setNumber(String key, double value) {
            numbers.put(key, value);
        }

        public String choice(String key, String fallback) {
            return choices.getOrDefault(key, fallback);
        }

        public void setChoice(String key, String value) {
            choices.put(key, value);
        }

        public int[] intRange(String key) {
            return key.equals("cloudRange") ? new int[] {2, 64} : null;
        }

        public void save() {}
    }

    static class FakeShaders implements VideoCatalogue.Shaders {
        boolean on;
        List<String> packs = new ArrayList<>();
        String current = "";

        public boolean present() {
            return true;
        }

        public boolean enabled() {
            return on;
        }

        public void setEnabled(boolean v) {
            on = v;
        }

        public List<String> packs() {
            return packs;
        }

        public String currentPack() {
            return current;
        }

        public void selectPack(String name) {
            current = name;
        }

        public int shadowDistance() {
            return 8;
        }

        public void setShadowDistance(int d) {}
    }

    static final class FakeSodium implements VideoCatalogue.Sodium {
        final Map<String, String> file = new HashMap<>();
        final List<String> writes = new ArrayList<>();

        public boolean writable() {
            return true;
        }

        public String read(String section, String key, String def) {
            return file.getOrDefault(section + "/" + key, def);
        }

        public void write(String section, String key, String value) {
            file.put(section + "/" + key, value);
            writes.add(key);
        }

        public void writeDeferred(String section, String key, String value) {
            writes.add("deferred " + key);
        }
    }

    private static List<String> ids(Group g) {
        return g.rows().stream().map(Row::id).toList();
    }

    private static Row row(List<Group> groups, String id) {
        return groups.stream().flatMap(g -> g.rows().stream()).filter(r -> r.id().equals(id)).findFirst()
                .orElseThrow();
    }

    @Test
    void groupsFollowWhatIsInstalled() {
        Options o = new Options();
        List<Group> bare = VideoCatalogue.build(new VideoCatalogue.Sources(o, true, 8, null, null));
        assertEquals(List.of("Display", "Graphics", "Finer graphics", "Camera & comfort"),
                bare.stream().map(Group::label).toList());
        assertFalse(ids(bare.get(0)).contains("fullscreenMode"), "no fullscreen mode on Windows");
        List<Group> linux = VideoCatalogue.build(new VideoCatalogue.Sources(o, false, 1, new FakeShaders(),
                new FakeSodium()));
        assertTrue(ids(linux.get(0)).contains("fullscreenMode"));
        assertEquals("Sodium", linux.get(5).label());
        assertEquals("After restart", linux.get(5).tag());
        Row threads = row(linux, "chunkThreads");
        assertEquals(0, threads.min());
        assertEquals(1, threads.max(), "one reported thread: Auto to 1");
        assertEquals(2, row(linux, "cloudRange").min(), "the game option's own range");
    }

    @Test
    void theFullscreenModeChipsStandForTheGamesExclusiveFullscreenSwitch() {
        Options o = new Options();
        Row mode = row(VideoCatalogue.build(new VideoCatalogue.Sources(o, false, 8, null, null)), "fullscreenMode");
        assertEquals("borderless", mode.binding().read(), "no switch set reads as borderless");
        mode.binding().write("exclusive");
        assertEquals("true", o.choices.get("exclusiveFullscreen"));
        assertEquals("exclusive", mode.binding().read());
        mode.binding().write("borderless");
        assertEquals("false", o.choices.get("exclusiveFullscreen"));
        assertEquals("borderless", mode.binding().read());
    }

    @Test
    void shaderRowsFollowTheSwitchAndThePacks() {
        FakeShaders sh = new FakeShaders();
        assertEquals(List.of("shaders", "note"), VideoCatalogue.shaderRows(sh).stream().map(Row::id).toList());
        sh.packs = List.of("Photon.zip", "Noble.zip");
        sh.current = "Noble.zip";
        VideoCatalogue.shaderRows(sh).get(0).binding().write("true");
        assertEquals(List.of("shaders", "shadowDistance", "packSettings", "pack:Photon.zip", "pack:Noble.zip"),
                VideoCatalogue.shaderRows(sh).stream().map(Row::id).toList());
        VideoCatalogue.shaderRows(sh).get(0).binding().write("false");
        assertEquals(List.of("shaders", "pack:Photon.zip", "pack:Noble.zip"),
                VideoCatalogue.shaderRows(sh).stream().map(Row::id).toList());
    }

    @Test
    void sodiumDefaultsAreShownAndWrittenOnlyOnChange() {
        FakeSodium so = new FakeSodium();
        List<Group> g = VideoCatalogue.build(new VideoCatalogue.Sources(new Options(), false, 8, null, so));
        assertEquals("SAFE", row(g, "quadSplitting").binding().read());
        assertEquals("false", row(g, "fluidShaping").binding().read());
        assertEquals(List.of(), so.writes);
        row(g, "quadSplitting").binding().write("OFF");
        row(g, "chunkThreads").binding().write("4");
        assertEquals(List.of("quad_splitting_mode", "deferred chunk_builder_threads"), so.writes);
    }

    @Test
    void valuesAreShownAsThePlayerReadsThem() {
        Options o = new Options();
        List<Group> g = VideoCatalogue.build(new VideoCatalogue.Sources(o, false, 8, null, null));
        Object[][] cases = {
            {"maxFps", 260.0, "Unlimited"}, {"maxFps", 120.0, "120 fps"}, {"brightness", 0.5, "50 %"},
            {"menuBlur", 0.0, "Off"}, {"menuBlur", 5.0, "5"}, {"biomeBlend", 2.0, "5×5"}, {"biomeBlend", 0.0, "Off"},
            {"anisotropy", 3.0, "8×"}, {"chunkFade", 0.0, "Instant"}, {"chunkFade", 0.75, "0.75 s"},
            {"renderDistance", 12.0, "12 chunks"}, {"entityDistance", 1.25, "125 %"},
        };
        for (Object[] c : cases) {
            Row r = row(g, (String) c[0]);
            r.binding().write(Double.toString((Double) c[1]));
            assertEquals(c[2], r.display(), c[0] + "=" + c[1]);
        }
    }
}
