package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.cosmetics.Loadout;
import dev.ostrel.client.presence.PresenceClient;
import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.FakeProductService;
import dev.ostrel.testing.TestPlatform;
import dev.ostrel.testing.StandinGames;
import java.lang.reflect.Method;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.UUID;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The level view and the local player's state on the loaded game: read off the client's level, its
 * player and its connection's tab list, not off a copy the platform keeps.
 */
class StandinLevelTest {
    private static final UUID NEAR = new UUID(7, 1);
    private static final UUID HIDDEN = new UUID(7, 2);
    private static final UUID AWAY = new UUID(7, 3);

    @TempDir
    Path game;

    private GameControl launch() throws Exception {
        return StandinGames.launchWithMod(game);
    }

    /** A no-argument method of the mod's object, called across the game's class loader. */
    private static Object call(Object target, String method) throws Exception {
        Method m = target.getClass().getMethod(method);
        m.setAccessible(true);
        return m.invoke(target);
    }

    private static Object port(GameControl g, String name) throws Exception {
        return call(g.callStatic("dev.ostrel.client.platform.Platform", "get"), name);
    }

    private static List<UUID> ids(Object views) throws Exception {
        List<UUID> ids = new ArrayList<>();
        for (Object v : (List<?>) views) {
            ids.add((UUID) call(v, "id"));
        }
        return ids;
    }

    /** The level's ticks count client ticks from the join of the level shown; the stand-in's worlds are local. */
    @Test
    void theLevelsTicksCountFromItsJoinAndASingleplayerLevelHasNoServerAddress() throws Exception {
        GameControl g = launch();
        Object world = port(g, "world");
        g.tick(3);
        assertEquals(0L, call(world, "levelTicks"), "the title screen's ticks are no level's");
        g.joinWorld("ticks");
        g.tick(5);
        assertEquals(5L, call(world, "levelTicks"));
        assertEquals(Optional.empty(), call(world, "serverAddress"), "singleplayer");
        g.leaveWorld();
        assertEquals(0L, call(world, "levelTicks"), "no level after leaving");
        g.tick(2);
        g.joinWorld("ticks");
        g.tick(2);
        assertEquals(2L, call(world, "levelTicks"), "counted again from the next join");
    }

    @Test
    void aPresenceRoundAsksAboutThePlayersOfTheGamesLevelAndTabList() throws Exception {
        GameControl g = launch();
        Object world = port(g, "world");
        assertEquals("dev.ostrel.client.fabric.FabricLevelView", world.getClass().getName());
        assertFalse((Boolean) call(world, "hasLevel"));
        assertEquals(List.of(), call(world, "players"), "no level, no players");
        assertEquals(Optional.empty(), call(world, "localPlayer"));

        g.joinWorld("level");
        g.addPlayer(NEAR, "Near", 10.5, 70, -3.25, true);
        g.addPlayer(HIDDEN, "Hidden", 1, 64, 1, false);
        g.listPlayer(AWAY, "Away");
        assertTrue((Boolean) call(world, "hasLevel"));
        Object me = ((Optional<?>) call(world, "localPlayer")).orElseThrow();
        UUID own = (UUID) call(me, "id");
        assertEquals("Player", call(me, "name"));
        assertEquals(List.of(own, NEAR), ids(call(world, "players")), "the level's players the tab list names, in its "
                + "order: one the tab list leaves out is not seen, one only listed is no player of the level");
        Object near = ((List<?>) call(world, "players")).get(1);
        assertEquals(List.of("Near", 10.5, 70.0, -3.25), List.of(call(near, "name"), call(near, "x"), call(near, "y"),
                call(near, "z")));
        List<UUID> tab = ids(call(world, "tabList"));
        assertEquals(List.of(own, NEAR, AWAY), tab, "the connection's tab list: unlisted players left out");

        try (TestPlatform platform = TestPlatform.install(); FakeProductService fake = new FakeProductService()) {
            PresenceClient c = new PresenceClient(fake.base(), () -> 1_000_000L,
                    new PresenceClient.Identity("Player", own, "token"), (profile, token, serverId) -> {}, false,
                    new PresenceClient.Sink() {
                        @Override
                        public Loadout ownLoadout() {
                            return Loadout.of(Map.of());
                        }

                        @Override
                        public void pushedEmote(JsonObject event) {}

                        @Override
                        public void pushedHosting(JsonObject event) {}

                        @Override
                        public boolean hostingAvailable() {
                            return false;
                        }

                        @Override
                        public String hostingAddress() {
                            return null;
                        }
                    });
            c.round(c.gatherIds(ids(call(world, "players")), tab));
            String check = fake.requests.stream().filter(r -> r.startsWith("POST /v1/check")).reduce((a, b) -> b)
                    .orElseThrow(() -> new AssertionError("no check request: " + fake.requests));
            JsonObject body = JsonParser.parseString(check.substring("POST /v1/check ".length())).getAsJsonObject();
            List<String> sent = new ArrayList<>();
            body.getAsJsonArray("uuids").forEach(e -> sent.add(e.getAsString()));
            assertTrue(sent.containsAll(List.of(NEAR.toString(), AWAY.toString())),
                    "the round asks about the level's players and the tab list's: " + sent);
            assertFalse(sent.contains(HIDDEN.toString()), "a player no one lists is not seen: " + sent);
        }

        g.leaveWorld();
        assertFalse((Boolean) call(world, "hasLevel"));
        assertEquals(List.of(), call(world, "players"), "the level closed: its players are gone");
        assertEquals(List.of(), call(world, "tabList"));
    }

    @Test
    void theLocalPlayersStateIsReadOffTheClientsPlayer() throws Exception {
        GameControl g = launch();
        Object state = port(g, "state");
        assertEquals("dev.ostrel.client.fabric.FabricClientState", state.getClass().getName());
        assertEquals(List.of(false, false), List.of(call(state, "hasPlayer"), call(state, "connected")),
                "before a world is joined");
        g.joinWorld("state");
        assertEquals(List.of(true, true, 0.0, 64.0, 0.0), List.of(call(state, "hasPlayer"), call(state, "connected"),
                call(state, "x"), call(state, "y"), call(state, "z")));
        g.leaveWorld();
        assertEquals(List.of(false, false), List.of(call(state, "hasPlayer"), call(state, "connected")),
                "after the world is left");
    }
}
