package dev.ostrel.client.features;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.testing.GameFixture;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.Set;
import java.util.concurrent.Executor;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ServerLocksTest {
    /** A module that records its toggles. */
    static final class Probe extends Module {
        final List<Boolean> toggles = new ArrayList<>();

        Probe(String id) {
            super(id, id, "A probe.");
        }

        @Override
        protected List<dev.ostrel.client.features.ModuleOption> options() {
            return List.of(ModuleOption.choice("flagged", "On flagged servers", "off", "off", "keep"));
        }

        @Override
        public void onToggled(boolean on) {
            toggles.add(on);
        }
    }

    @TempDir
    Path dir;
    GameFixture game;
    Probe freecam;
    Probe zoom;
    Probe sprint;
    Probe inventorysort;
    final List<Runnable> queued = new ArrayList<>();

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        freecam = new Probe("freecam");
        zoom = new Probe("zoom");
        sprint = new Probe("sprint");
        inventorysort = new Probe("inventorysort");
        FeaturesManager.init(Platform.get(), List.of(freecam, zoom, sprint, inventorysort));
        FeaturesConfig.get().setEnabled("freecam", true);
        FeaturesConfig.get().setEnabled("sprint", true);
        ServerPolicy.reset(() -> game.millis);
        ServerRules.reset();
        Executor later = queued::add;
        WorldLocks.reset(later);
        ServerPolicy.init();
        WorldLocks.init();
    }

    @AfterEach
    void tearDown() {
        ServerPolicy.reset(() -> 0);
        ServerRules.reset();
        WorldLocks.reset(Runnable::run);
        game.close();
    }

    static byte[] payload(String json) {
        byte[] text = json.getBytes(StandardCharsets.UTF_8);
        java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
        int n = text.length;
        while ((n & ~0x7F) != 0) {
            out.write((n & 0x7F) | 0x80);
            n >>>= 7;
        }
        out.write(n);
        out.writeBytes(text);
        return out.toByteArray();
    }

    void receive(String json) {
        game.receivers.get(ServerPolicy.CHANNEL).received(payload(json));
    }

    // --- policy channel ---

    @Test
    void aPolicyDisablesWithoutTouchingTheFileAndDisconnectLiftsIt() throws IOException {
        Path file = FeaturesConfig.get().path();
        String before = Files.readString(file);
        receive("{\"v\":1,\"disabled\":[\"freecam\",\"zoom\"]}");
        assertFalse(freecam.enabled());
        assertFalse(zoom.enabled());
        assertEquals(List.of(false), freecam.toggles);
        assertEquals(List.of(false), zoom.toggles, "zoom is on by default");
        assertEquals(before, Files.readString(file), "features.json is unchanged");
        assertEquals(1, game.count("INFO ostrel: Server policy: 2 module(s) disabled: freecam, zoom"));
        game.disconnect();
        assertTrue(freecam.enabled());
        assertEquals(List.of(false, true), freecam.toggles);
        assertEquals(Set.of(), ServerPolicy.current());
    }

    @Test
    void policiesAreRateLimited() {
        receive("{\"disabled\":[\"freecam\"]}");
        game.advanceMillis(500);
        receive("{\"disabled\":[\"zoom\"]}");
        assertEquals(Set.of("freecam"), ServerPolicy.current(), "500 ms after the last one: dropped");
        game.advanceMillis(500);
        receive("{\"disabled\":[\"zoom\"]}");
        assertEquals(Set.of("zoom"), ServerPolicy.current(), "1,000 ms after it: applied");
        assertEquals(List.of(false, true), freecam.toggles);
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "version 1                 | {\"v\":1,\"disabled\":[\"zoom\"]}            | OK              | zoom",
        "no version                | {\"disabled\":[\"zoom\",\"Zoom\",\"free cam\"]} | OK          | zoom",
        "null version              | {\"v\":null,\"disabled\":[]}                 | OK              | ''",
        "version 2                 | {\"v\":2,\"disabled\":[\"zoom\"]}            | UNKNOWN_SCHEMA  | ''",
        "version as text           | {\"v\":\"1\",\"disabled\":[\"zoom\"]}        | UNKNOWN_SCHEMA  | ''",
        "no array                  | {\"v\":1,\"disabled\":\"zoom\"}              | NO_POLICY_FIELD | ''",
        "not an object             | [1,2]                                        | UNREADABLE      | ''",
        "broken                    | {\"v\":1,                                    | UNREADABLE      | ''",
        "objects in the array      | {\"disabled\":[{\"id\":\"zoom\"},\"a-b_c\"]} | OK              | a-b_c",
        "id of 33 characters       | {\"disabled\":[\"abcdefghijklmnopqrstuvwxyz0123456\"]} | OK | ''",
    })
    void readingAPolicy(String name, String json, ServerPolicy.Status status, String ids) {
        ServerPolicy.Reading r = ServerPolicy.read(json);
        assertEquals(status, r.status());
        assertEquals(ids.isEmpty() ? Set.of() : Set.of(ids.split(",")), r.ids());
    }

    @Test
    void onlyTheFirst64AcceptedIdsCount() {
        StringBuilder sb = new StringBuilder("{\"disabled\":[\"Bad\"");
        for (int i = 0; i < 100; i++) {
            sb.append(",\"m").append(i).append('"');
        }
        ServerPolicy.Reading r = ServerPolicy.read(sb.append("]}").toString());
        assertEquals(64, r.ids().size());
        assertTrue(r.ids().contains("m63") && !r.ids().contains("m64"));
    }

    @Test
    void anUnknownSchemaWarnsOncePerConnectionAndKeepsThePolicy() {
        receive("{\"disabled\":[\"freecam\"]}");
        for (int i = 0; i < 3; i++) {
            game.advanceMillis(1000);
            receive("{\"v\":2,\"disabled\":[]}");
        }
        assertEquals(Set.of("freecam"), ServerPolicy.current());
        assertEquals(1, game.count("WARN ostrel: brunde:control: policy schema this client does not speak"));
        game.advanceMillis(1000);
        receive("{\"v\":1}");
        assertEquals(Set.of(), ServerPolicy.current(), "no array: treated as empty, the policy is lifted");
        game.disconnect();
        receive("{\"v\":2}");
        assertEquals(2, game.count("WARN ostrel: brunde:control: policy schema"), "a new connection warns again");
        game.receivers.get(ServerPolicy.CHANNEL).received(new byte[] {(byte) 0xFF});
        assertEquals(Set.of(), ServerPolicy.current());
    }

    @Test
    void aModuleThePlayerTurnedOffIsNotToggled() {
        FeaturesConfig.get().setEnabled("freecam", false);
        receive("{\"disabled\":[\"freecam\"]}");
        game.disconnect();
        assertEquals(List.of(), freecam.toggles);
    }

    // --- per-server rules ---

    @ParameterizedTest(name = "{0} -> {1}")
    @CsvSource({
        "hypixel.net, hypixel.net",
        "mc.hypixel.net, hypixel.net",
        "MC.Hypixel.NET:25565, hypixel.net",
        "hypixel.net., hypixel.net",
        "' play.cubecraft.net:25565.', cubecraft.net",
        "nothypixel.net, ''",
        "hypixel.net.evil.example, ''",
        "localhost, ''",
        "'', ''",
    })
    void domainsMatchTheirSubDomainsOnly(String address, String domain) {
        ServerRules.Rule r = ServerRules.match(ServerRules.host(address));
        assertEquals(domain, r == null ? "" : r.domain());
    }

    void connect(String address) {
        game.state.connected = true;
        game.state.server = new ClientState.Server(address, "", false);
        ServerRules.tick();
    }

    @Test
    void aRuleHoldsModulesOffWhileConnectedAndFlagsSprint() {
        connect("mc.hypixel.net");
        assertFalse(freecam.enabled());
        assertFalse(inventorysort.enabled(), "blocked (even though it is off anyway)");
        assertEquals(List.of(false), freecam.toggles);
        assertEquals(List.of(), inventorysort.toggles, "a module the player has off is not toggled");
        assertTrue(ServerRules.sprintSuppressed());
        assertFalse(sprint.enabled(), "flagged with the option off");
        assertTrue(ServerRules.active(), "the badge shows");
        assertEquals(1, game.count("Server rules for hypixel.net: 2 module(s) off, map mods hidden, flagged: "
                + "mlgcobweb, sprint, tnttimer"));
        FeaturesConfig.get().setOption("sprint", "flagged", "keep");
        assertFalse(ServerRules.sprintSuppressed());
        assertTrue(sprint.enabled());
        game.state.connected = false;
        ServerRules.tick();
        assertTrue(freecam.enabled());
        assertEquals(List.of(false, true), freecam.toggles);
        assertFalse(ServerRules.active());
        assertEquals(1, game.count("Server rules lifted"));
    }

    @Test
    void keepOnAFlaggedNetworkShowsNoBadgeWhenNothingElseIsHeld() {
        FeaturesConfig.get().setEnabled("freecam", false);
        FeaturesConfig.get().setOption("sprint", "flagged", "keep");
        connect("hypixel.net");
        assertFalse(ServerRules.active(), "no map element wrapped, freecam off, sprint kept");
    }

    @Test
    void fullScreenMapsOpenNothingWhileMapsAreHidden() {
        ScreenPort.GameScreen map = new ScreenPort.GameScreen() {
            @Override
            public String kind() {
                return "map";
            }

            @Override
            public String title() {
                return "World Map";
            }

            @Override
            public String className() {
                return "xaero.map.gui.GuiMap";
            }
        };
        assertEquals(Optional.of(map), ServerRules.filterScreen(Optional.of(map)));
        connect("hypixel.net");
        assertEquals(Optional.empty(), ServerRules.filterScreen(Optional.of(map)));
        connect("mineplex.com");
        assertEquals(Optional.of(map), ServerRules.filterScreen(Optional.of(map)), "this rule leaves the maps");
    }

    // --- world locks ---

    Path save(String json) throws IOException {
        Path save = dir.resolve("saves").resolve("Adventure");
        Files.createDirectories(save);
        if (json != null) {
            Files.writeString(save.resolve(WorldLocks.FILE), json);
        }
        game.state.worldDir = save;
        return save;
    }

    void runReads() {
        List<Runnable> q = new ArrayList<>(queued);
        queued.clear();
        q.forEach(Runnable::run);
        WorldLocks.drain();
    }

    @Test
    void aLockFileHoldsFreecamOffInThatWorldOnly() throws IOException {
        save("{\"blocked\":[\"freecam\",\"Nope\",7,\"zoom\"]}");
        game.join();
        runReads();
        assertEquals(Set.of("freecam", "zoom", "7"), WorldLocks.current());
        assertFalse(freecam.enabled());
        assertEquals(List.of(false), freecam.toggles);
        assertEquals(1, game.count("World locks: 3 module(s) held off by this save's ostrel-locks.json"));
        game.disconnect();
        runReads();
        assertTrue(freecam.enabled());
        game.state.worldDir = null;
        game.join();
        runReads();
        assertEquals(Set.of(), WorldLocks.current(), "a server join ignores any lock file");
    }

    @Test
    void aLargeOrBrokenLockFileLocksNothingWithOneWarning() throws IOException {
        Path save = save(null);
        String head = "{\"blocked\":[\"freecam\"],";
        Files.writeString(save.resolve(WorldLocks.FILE), head + " ".repeat(70_000 - head.length() - 1) + "}");
        game.join();
        runReads();
        assertEquals(Set.of(), WorldLocks.current());
        assertEquals(1, game.count("World locks: ostrel-locks.json is 70000 bytes \u2014 ignoring"), String.join("\n", game.log()));
        Files.writeString(save.resolve(WorldLocks.FILE), "{\"blocked\":");
        game.join();
        runReads();
        assertEquals(1, game.count("World locks: could not read ostrel-locks.json"));
        Files.writeString(save.resolve(WorldLocks.FILE), "{\"blocked\":\"freecam\"}");
        game.join();
        runReads();
        assertEquals(Set.of(), WorldLocks.current());
        Files.delete(save.resolve(WorldLocks.FILE));
        Files.writeString(save.resolve(WorldLocks.EARLIER_FILE), "{\"blocked\":[\"freecam\"]}");
        game.join();
        runReads();
        assertEquals(Set.of("freecam"), WorldLocks.current(), "the earlier file name still counts");
    }

    @Test
    void leavingBeforeTheReadFinishedNeverAppliesIt() throws IOException {
        save("{\"blocked\":[\"freecam\"]}");
        game.join();
        game.disconnect();
        runReads();
        assertEquals(Set.of(), WorldLocks.current());
        assertEquals(List.of(), freecam.toggles);
    }
}
