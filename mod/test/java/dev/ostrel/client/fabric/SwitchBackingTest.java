package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.ModuleDirectory;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.PerfTweaks.Switch;
import dev.ostrel.standin.game.Woven;
import dev.ostrel.testing.TestPlatform;
import dev.ostrel.testing.NeutralArguments;
import java.io.InputStream;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.StringJoiner;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * Every performance switch of features.json, turned on, either has something behind it on the game (a
 * hook in place whose injections are bound, an installed backend) or reads off, with its reason and one
 * log line. Which hook classes are bound is learnt here the way the game would find out: by calling
 * every injection of every listed hook class and watching for the guard's "not bound" line.
 */
class SwitchBackingTest {
    @TempDir
    Path dir;

    /** Every hook class the two configurations list, by simple name. */
    static final List<String> LISTED = new ArrayList<>();
    /** The listed hook classes some switch needs. */
    static final Set<String> CANDIDATES = new HashSet<>();
    /** The hook classes switches need none of whose injections said it is not bound to this game. */
    static final Set<String> SEEN_BOUND = new HashSet<>();

    @BeforeAll
    static void callEveryInjection() throws Exception {
        for (String config : List.of("ostrel.client.mixins.json", "ostrel.compat.mixins.json")) {
            JsonObject json;
            try (InputStream in = SwitchBackingTest.class.getClassLoader().getResourceAsStream(config)) {
                json = JsonParser.parseString(new String(in.readAllBytes(), StandardCharsets.UTF_8)).getAsJsonObject();
            }
            for (String key : List.of("mixins", "client")) {
                if (json.has(key)) {
                    for (JsonElement e : json.getAsJsonArray(key)) {
                        LISTED.add(e.getAsString());
                    }
                }
            }
        }
        // Only the hooks a switch can stand on are called: the others feed shared instruments other tests read.
        Set<String> candidates = CANDIDATES;
        for (Switch s : Switch.values()) {
            for (boolean sodium : new boolean[] {false, true}) {
                SwitchBacking.Needs n = SwitchBacking.needs(s, sodium);
                if (n != null) {
                    candidates.addAll(n.all());
                    candidates.addAll(n.any());
                }
            }
        }
        // A hook a switch needs that the configurations no longer list is in place nowhere: nothing to call.
        candidates.retainAll(LISTED);
        Set<String> before = switchedOffKeys();
        try (TestPlatform p = TestPlatform.install("Linux")) {
            for (String hook : candidates) {
                for (Method m : Woven.injections(Woven.hookClass(hook))) {
                    try {
                        Woven.invoke(null, m, NeutralArguments.of(m));
                    } catch (RuntimeException e) {
                        // the game's own call with empty arguments
                    }
                }
            }
            for (String hook : candidates) {
                if (p.log.stream().noneMatch(l -> l.contains("hook " + hook + ".") && l.contains("is not bound"))) {
                    SEEN_BOUND.add(hook);
                }
            }
        } finally {
            restore(before);
        }
    }

    @SuppressWarnings("unchecked")
    private static Set<String> switchedOffKeys() throws Exception {
        Method m = HookGuard.class.getDeclaredMethod("switchedOffKeys");
        m.setAccessible(true);
        return (Set<String>) m.invoke(null);
    }

    private static void restore(Set<String> keys) throws Exception {
        Method m = HookGuard.class.getDeclaredMethod("restore", Set.class);
        m.setAccessible(true);
        m.invoke(null, keys);
    }

    @AfterEach
    void tearDown() {
        PerfTweaks.setClock(null);
        PerfTweaks.readSwitchesFrom(null);
        PerfTweaks.reset();
    }

    /** A game that took every listed hook, with the hook classes' real code and the backends this process installed. */
    private static SwitchBacking.Game everyHookTaken(boolean sodium) {
        SwitchBacking.Game running = SwitchBacking.running(SwitchBackingTest.class.getClassLoader(), sodium);
        return new SwitchBacking.Game() {
            @Override public boolean taken(String hook) { return LISTED.contains(hook); }
            @Override public boolean bound(String hook) { return running.bound(hook); }
            @Override public boolean sodium() { return sodium; }
            @Override public boolean installed(SwitchBacking.Backend b) { return running.installed(b); }
        };
    }

    /** The switch as the mod reads it: the read operation named as the option key. */
    private static boolean readsOn(Switch s) throws Exception {
        String name = s == Switch.SHADOW_RZ_FIX ? "shadowReversedZFix" : s.key;
        return (boolean) PerfTweaks.class.getMethod(name).invoke(null);
    }

    @ParameterizedTest(name = "Sodium present: {0}")
    @ValueSource(booleans = {false, true})
    void everySwitchTurnedOnHasSomethingBehindItOrReadsOffNamedOnce(boolean sodium) throws Exception {
        StringJoiner all = new StringJoiner(", ");
        for (Switch s : Switch.values()) {
            if (!s.integer) {
                all.add("\"" + s.key + "\": \"true\"");
            }
        }
        Path file = dir.resolve("ostrel").resolve("features.json");
        Files.createDirectories(file.getParent());
        Files.writeString(file, "{\"modules\": {\"perf\": {\"options\": {" + all + "}}}}");
        SwitchBacking.Game game = everyHookTaken(sodium);
        try (TestPlatform p = TestPlatform.install("Linux")) {
            p.ports.put("unboundSwitches", SwitchBacking.unbound(game));
            FeaturesConfig.init(dir, ModuleDirectory.NONE);
            PerfTweaks.readSwitchesFrom(FeaturesConfig::get);
            PerfTweaks.reset();
            long[] now = {5_000_000_000L};
            PerfTweaks.setClock(() -> now[0]);
            for (int i = 0; i < 3; i++) {
                PerfTweaks.tick();
                now[0] += 3_000_000_000L;
            }
            List<String> problems = new ArrayList<>();
            for (Switch s : Switch.values()) {
                if (s.integer) {
                    continue;
                }
                long lines = p.count("Ostrel perf: " + s.key + " unavailable (");
                if (readsOn(s)) {
                    List<String> behind = SwitchBacking.behind(s, game);
                    if (behind.isEmpty()) {
                        problems.add(s.key + " reads on with nothing behind it");
                    }
                    for (String what : behind) {
                        if (what.startsWith("hook ") && !SEEN_BOUND.contains(what.substring(5))) {
                            problems.add(s.key + " reads on behind " + what + ", which says it is not bound");
                        }
                    }
                    if (lines != 0) {
                        problems.add(s.key + " reads on but the log calls it unavailable");
                    }
                } else {
                    if (PerfTweaks.unavailableReason(s) == null) {
                        problems.add(s.key + " reads off without a reason");
                    }
                    if (lines != 1) {
                        problems.add(s.key + " reads off with " + lines + " log lines");
                    }
                    if (PerfTweaks.configured(s) != 1) {
                        problems.add(s.key + " lost its stored option");
                    }
                }
            }
            assertEquals(List.of(), problems, p.log.toString());
        }
    }

    @Test
    void theHookClassesCodeSaysWhatTheirInjectionsSayWhenCalled() {
        List<String> disagree = new ArrayList<>();
        for (String hook : CANDIDATES) {
            if (dev.ostrel.client.hook.HookBindings.bound(hook) != SEEN_BOUND.contains(hook)) {
                disagree.add(hook);
            }
        }
        assertEquals(List.of(), disagree);
    }

    @Test
    void theJoinBurstBelongsToSodiumsHookOnlyWhereSodiumRendersTheTerrain() {
        // The game's own section uploads carry the burst without Sodium; with it, only Sodium's hook can.
        Map<String, String> vanilla = SwitchBacking.unbound(everyHookTaken(false));
        Map<String, String> sodium = SwitchBacking.unbound(everyHookTaken(true));
        assertEquals(SEEN_BOUND.contains("SectionUploadBurstMixin"), !vanilla.containsKey("joinMeshBurst"), vanilla.toString());
        assertEquals(SEEN_BOUND.contains("SodiumJoinMeshBurstMixin"), !sodium.containsKey("joinMeshBurst"), sodium.toString());
        assertTrue(SEEN_BOUND.contains("SectionUploadBurstMixin"), "the game's own burst hook is bound");
    }

    @Test
    void aHookTheGameLacksOrABackendNeverInstalledLeavesItsSwitchOff() {
        SwitchBacking.Game lacking = new SwitchBacking.Game() {
            @Override public boolean taken(String hook) { return !hook.equals("GuiRenderStateMixin"); }
            @Override public boolean bound(String hook) { return true; }
            @Override public boolean sodium() { return false; }
            @Override public boolean installed(SwitchBacking.Backend b) { return b != SwitchBacking.Backend.RENDER_SCALE; }
        };
        Map<String, String> off = SwitchBacking.unbound(lacking);
        assertEquals("hook GuiRenderStateMixin is not in place on this game", off.get("guiStrataFastPath"));
        assertEquals("the render scale's world target is not installed on this game", off.get("renderScale"));
        assertFalse(off.containsKey("hudCompositor"), "its backend and hooks are all there: " + off);
        assertEquals(List.of("hook GuiExtractCompositorMixin", "hook GameRendererGuiCompositorMixin",
                "hook GuiRendererTargetMixin", "hook GuiRenderStateDivertMixin",
                "the HUD compositor's texture and renderer"), SwitchBacking.behind(Switch.HUD_COMPOSITOR, lacking));
        assertTrue(off.containsKey("skinLayersCosmeticOptOut"), "no cosmetic piece draws a second player model");
        for (Switch s : Switch.values()) {
            assertEquals(s.integer, !off.containsKey(s.key) && SwitchBacking.needs(s, false) == null,
                    s.key + ": a number only tunes another switch and is never named");
        }
    }

    @Test
    void theRenderStatePoolStandsOnEitherGamesEntityExtraction() {
        record Case(String name, Set<String> missing, boolean on) {}
        for (Case c : List.of(
                new Case("26.2: the level extractor's hook", Set.of("LevelRendererStatePoolMixin"), true),
                new Case("26.1: the level renderer's hook", Set.of("LevelExtractorStatePoolMixin"), true),
                new Case("neither", Set.of("LevelExtractorStatePoolMixin", "LevelRendererStatePoolMixin"), false),
                new Case("no render state reset", Set.of("LevelExtractorStatePoolMixin", "LevelRenderStateStatePoolMixin"),
                        false))) {
            SwitchBacking.Game game = new SwitchBacking.Game() {
                @Override public boolean taken(String hook) { return !c.missing().contains(hook); }
                @Override public boolean bound(String hook) { return true; }
                @Override public boolean sodium() { return false; }
                @Override public boolean installed(SwitchBacking.Backend b) { return true; }
            };
            assertEquals(!c.on(), SwitchBacking.unbound(game).containsKey("renderStatePool"), c.name());
        }
    }
}
