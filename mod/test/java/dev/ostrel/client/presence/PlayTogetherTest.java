package dev.ostrel.client.presence;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.platform.ChatPort;
import dev.ostrel.client.platform.ConnectPort;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.testing.FakeCommands;
import dev.ostrel.testing.FakeConnections;
import dev.ostrel.testing.TestPlatform;
import java.util.ArrayList;
import java.util.List;
import java.util.UUID;
import java.util.concurrent.CopyOnWriteArrayList;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The "/ostrel" commands typed into the stand-in game's command system, with hosts from the presence list. */
class PlayTogetherTest {
    private static final UUID OWN = UUID.fromString("00000000-0000-0000-0000-000000000001");
    private static final UUID ALEX = UUID.fromString("a1b2c3d4-0000-0000-0000-000000000002");
    private static final UUID NAMELESS = UUID.fromString("ffff0000-0000-0000-0000-000000000003");
    private static final String CASTLE = "castle." + RemoteHosting.RELAY_DOMAIN;
    private static final String KEEP = "keep." + RemoteHosting.RELAY_DOMAIN;
    private static final String OFFER_ALEX = "grey \"Joining Alex leaves this world.  \" + white underlined "
            + "\"[Leave and join]\" runs \"/ostrel join Alex confirm\"";

    private TestPlatform platform;
    private final FakeCommands commands = new FakeCommands();
    private final RemoteHosting hosting = new RemoteHosting((name, address) -> {});
    private final List<Runnable> clientThread = new ArrayList<>();
    private volatile boolean worldLoaded = true;
    private final List<String> left = new CopyOnWriteArrayList<>();
    private final FakeConnections connections = new FakeConnections(() -> worldLoaded, left::add);

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        register(connections);
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    private void register(ConnectPort port) {
        PlayTogether.register(commands, hosting, port, clientThread::add, Platform.get().logs());
    }

    private void hostBoth() {
        hosting.rememberName(ALEX, "Alex");
        hosting.applyPush(ALEX, CASTLE, OWN);
        hosting.applyPush(NAMELESS, KEEP, OWN);
    }

    private void runClientThread() {
        List<Runnable> due = List.copyOf(clientThread);
        clientThread.clear();
        due.forEach(Runnable::run);
    }

    @Test
    void withNoHostTheListSaysSoAndJoiningFails() {
        assertEquals(List.of("grey \"None of your Ostrel friends is hosting a world.\""),
                commands.type("/ostrel hosting"));
        assertEquals(List.of("red \"Alex is not hosting a world right now.\""), commands.type("/ostrel join Alex"));
        assertEquals(List.of("red \"Alex is not hosting a world right now.\""),
                commands.type("/ostrel join Alex confirm"));
        assertEquals(List.of(), commands.suggest("/ostrel join "));
        assertTrue(clientThread.isEmpty());
    }

    @Test
    void theListHasOneLinePerHostWithItsJoinLink() {
        hostBoth();
        assertEquals(List.of(
                "grey \"Alex \u2014 " + CASTLE + "  \" + white underlined \"[Join]\" runs \"/ostrel join Alex\"",
                "grey \"ffff0000 \u2014 " + KEEP + "  \" + white underlined \"[Join]\" runs \"/ostrel join ffff0000\""),
                commands.type("/ostrel hosting"));
        assertEquals(List.of("Alex", "ffff0000"), commands.suggest("/ostrel join "));
        assertEquals(List.of("Alex"), commands.suggest("/ostrel join aL"));
        assertEquals(List.of("hosting", "join"), commands.suggest("/ostrel "));
        assertEquals(List.of("confirm"), commands.suggest("/ostrel join Alex c"));
    }

    @Test
    void joinOffersTheConfirmingStepAndNeverJoinsByItself() {
        hostBoth();
        String[][] cases = {
            {"/ostrel join Alex", OFFER_ALEX},
            {"/ostrel join aLEX", OFFER_ALEX},
            {"/ostrel join a1b2c3d4", OFFER_ALEX},
            {"/ostrel join A1B2C3D4-0000", OFFER_ALEX},
            {"/ostrel join ffff0000", "grey \"Joining ffff0000 leaves this world.  \" + white underlined "
                    + "\"[Leave and join]\" runs \"/ostrel join ffff0000 confirm\""},
            {"/ostrel join a1b2c3d", "red \"a1b2c3d is not hosting a world right now.\""},
            {"/ostrel join Steve", "red \"Steve is not hosting a world right now.\""},
            {"/ostrel join 00000000", "red \"00000000 is not hosting a world right now.\""},
            {"/ostrel join", "red \"" + FakeCommands.UNKNOWN + "\""},
            {"/ostrel join Alex now", "red \"" + FakeCommands.UNKNOWN + "\""},
            {"/ostrel join Alex Confirm", "red \"" + FakeCommands.UNKNOWN + "\""},
        };
        for (String[] c : cases) {
            assertEquals(List.of(c[1]), commands.type(c[0]), c[0]);
        }
        runClientThread();
        assertEquals(List.of(), connections.events, "no join without the confirming step");
    }

    @Test
    void confirmLeavesTheWorldThenConnectsOnTheClientThread() {
        hostBoth();
        assertEquals(List.of(), commands.type("/ostrel join a1b2c3d4 confirm"));
        assertEquals(List.of(), connections.events, "nothing happens inside the command itself");
        runClientThread();
        assertEquals(List.of("leave: Joining Alex's world",
                "connect: " + CASTLE + " as Alex's world (other), back to multiplayer over title"), connections.events);
        assertEquals(List.of("Joining Alex's world"), left);

        worldLoaded = false;
        commands.type("/ostrel join ffff0000 confirm");
        runClientThread();
        assertEquals("connect: " + KEEP + " as ffff0000's world (other), back to multiplayer over title",
                connections.events.get(2), "from the title screen there is nothing to leave");
        assertEquals(3, connections.events.size());
    }

    @Test
    void aGameThatCannotConnectNeverLeavesTheWorldForAJoin() {
        hostBoth();
        connections.connectable = false;
        for (String command : List.of("/ostrel join Alex", "/ostrel join a1b2c3d4 confirm")) {
            assertEquals(List.of("red \"Joining a friend's world does not work in this version of the game.\""),
                    commands.type(command), command);
        }
        runClientThread();
        assertEquals(List.of(), connections.events, "neither a leave nor a connection");
        assertEquals(List.of(), left);
    }

    @Test
    void aHostWhoStoppedSinceTheOfferIsNotJoined() {
        hostBoth();
        assertEquals(List.of(OFFER_ALEX), commands.type("/ostrel join Alex"));
        hosting.applyPush(ALEX, null, OWN);
        assertEquals(List.of("red \"Alex is not hosting a world right now.\""),
                commands.type("/ostrel join Alex confirm"));
        runClientThread();
        assertEquals(List.of(), connections.events);
    }

    @Test
    void aJoinTheGameCannotMakeIsLoggedWithNameAndAddress() {
        FakeCommands offGame = new FakeCommands();
        // A game that says it can connect, whose connection then fails.
        ConnectPort failing = new ConnectPort() {
            @Override
            public boolean worldLoaded() {
                return false;
            }

            @Override
            public boolean leave(String reason) {
                return false;
            }

            @Override
            public boolean connect(String address, String entryName) {
                return false;
            }
        };
        PlayTogether.register(offGame, hosting, failing, clientThread::add, Platform.get().logs());
        hostBoth();
        offGame.type("/ostrel join Alex confirm");
        runClientThread();
        assertTrue(platform.log.contains("WARN ostrel: Ostrel: joining Alex at " + CASTLE
                + " failed: java.lang.IllegalStateException: the game cannot connect to a server"), platform.log.toString());
    }

    @Test
    void theAnnouncedJoinLinkRunsTheJoinCommand() {
        List<String[]> lines = new CopyOnWriteArrayList<>();
        platform.ports.put("chat", new ChatPort() {
            @Override
            public void systemLine(String lead, String link, String command, String hover) {
                lines.add(new String[] {lead, link, command, hover});
            }

            @Override
            public void actionBar(String message) {}
        });
        hostBoth();
        OstrelPresence.announceHost("Alex", CASTLE);
        assertEquals(1, lines.size());
        String[] line = lines.get(0);
        assertEquals(List.of(OstrelUsers.BADGE + "Alex is hosting a world  ", "[Join]", "/ostrel join Alex", CASTLE),
                List.of(line));
        assertEquals(List.of(OFFER_ALEX), commands.type(line[2]));
    }
}
