package dev.ostrel.client.discord;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.testing.TestPlatform;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.StandardProtocolFamily;
import java.net.UnixDomainSocketAddress;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.channels.Channels;
import java.nio.channels.ServerSocketChannel;
import java.nio.channels.SocketChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.atomic.AtomicLong;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class DiscordPresenceTest {
    /** Discord's side of the socket: answers the handshake and every command, with a ping first if asked. */
    static final class FakeDiscord implements AutoCloseable {
        final ServerSocketChannel server;
        final List<String> frames = new CopyOnWriteArrayList<>();
        final List<String> pongs = new CopyOnWriteArrayList<>();
        volatile boolean pingBeforeReply;
        volatile String handshakeEvt = "READY";
        final Thread thread;

        FakeDiscord(Path socket) throws IOException {
            server = ServerSocketChannel.open(StandardProtocolFamily.UNIX);
            server.bind(UnixDomainSocketAddress.of(socket));
            thread = new Thread(this::serve, "fake-discord");
            thread.setDaemon(true);
            thread.start();
        }

        private void serve() {
            while (server.isOpen()) {
                try (SocketChannel ch = server.accept()) {
                    InputStream in = Channels.newInputStream(ch);
                    OutputStream out = Channels.newOutputStream(ch);
                    while (true) {
                        byte[] h = in.readNBytes(8);
                        if (h.length < 8) {
                            break;
                        }
                        ByteBuffer b = ByteBuffer.wrap(h).order(ByteOrder.LITTLE_ENDIAN);
                        int op = b.getInt();
                        String payload = new String(in.readNBytes(b.getInt()), StandardCharsets.UTF_8);
                        if (op == DiscordIpc.PONG) {
                            pongs.add(payload);
                            continue;
                        }
                        frames.add(op + " " + payload);
                        if (op == DiscordIpc.FRAME && pingBeforeReply) {
                            out.write(DiscordIpc.frame(DiscordIpc.PING, "{\"n\":1}"));
                        }
                        String evt = op == DiscordIpc.HANDSHAKE ? handshakeEvt : "ok";
                        out.write(DiscordIpc.frame(DiscordIpc.FRAME, "{\"evt\":\"" + evt + "\"}"));
                    }
                } catch (IOException e) {
                    return;
                }
            }
        }

        @Override
        public void close() throws IOException {
            server.close();
        }
    }

    // Waits until another thread has added `n` items (the ceiling only ends a test that hangs).
    static void awaitSize(List<?> list, int n) throws InterruptedException {
        for (int i = 0; i < 30_000 && list.size() < n; i++) {
            Thread.sleep(10);
        }
    }

    @TempDir
    Path dir;
    private TestPlatform platform;
    private final AtomicLong now = new AtomicLong(1_000_000);
    private final List<Long> sleeps = new ArrayList<>();
    private DiscordPresence presence;
    private final List<Runnable> queued = new ArrayList<>();

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        DiscordPresence.Connector unix = DiscordPresence.systemConnector("Linux",
                Map.of("XDG_RUNTIME_DIR", dir.toString())::get);
        presence = new DiscordPresence("1234", "26.2", 4242, unix, Runnable::run, now::get, ms -> {
            sleeps.add(ms);
            now.addAndGet(ms);
        });
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    private static final DiscordPresence.Situation WORLD =
            new DiscordPresence.Situation(true, true, "Castle", null, null);

    private static JsonObject json(String frame) {
        return JsonParser.parseString(frame.substring(2)).getAsJsonObject();
    }

    @Test
    void framesAreLittleEndianOpLengthThenJson() {
        assertArrayEquals(new byte[] {1, 0, 0, 0, 2, 0, 0, 0, '{', '}'}, DiscordIpc.frame(1, "{}"));
    }

    @Test
    void sendsTheHandshakeThenOnlyChangesAtMostEveryFiveSeconds() throws Exception {
        try (FakeDiscord d = new FakeDiscord(dir.resolve("discord-ipc-1"))) {
            d.pingBeforeReply = true;
            presence.update(WORLD, true, false);
            assertEquals(2, d.frames.size(), d.frames.toString());
            assertEquals("0 {\"v\":1,\"client_id\":\"1234\"}", d.frames.get(0));
            JsonObject cmd = json(d.frames.get(1));
            assertEquals("SET_ACTIVITY", cmd.get("cmd").getAsString());
            assertEquals(4242, cmd.getAsJsonObject("args").get("pid").getAsLong());
            JsonObject a = cmd.getAsJsonObject("args").getAsJsonObject("activity");
            assertEquals("Playing Singleplayer", a.get("details").getAsString());
            assertEquals("Castle", a.get("state").getAsString());
            assertEquals(1_000_000, a.getAsJsonObject("timestamps").get("start").getAsLong());
            assertEquals("Ostrel · Minecraft 26.2", a.getAsJsonObject("assets").get("large_text").getAsString());
            // The fake reads the answer to its ping on its own thread, after its reply went out.
            awaitSize(d.pongs, 1);
            assertEquals(List.of("{\"n\":1}"), d.pongs, "the ping during the send is answered");

            now.addAndGet(1000);
            presence.update(WORLD, true, false);
            assertEquals(2, d.frames.size(), "unchanged: nothing sent");

            presence.update(WORLD, false, false);
            assertEquals(3, d.frames.size());
            assertEquals(List.of(4000L), sleeps, "the next send waits out the 5 s");
            assertFalse(json(d.frames.get(2)).getAsJsonObject("args").getAsJsonObject("activity").has("state"));
            assertEquals(1_000_000, json(d.frames.get(2)).getAsJsonObject("args").getAsJsonObject("activity")
                    .getAsJsonObject("timestamps").get("start").getAsLong(), "same world, same start");

            now.addAndGet(60_000);
            presence.update(new DiscordPresence.Situation(true, true, "Other", null, null), true, false);
            JsonObject other = json(d.frames.get(3)).getAsJsonObject("args").getAsJsonObject("activity");
            assertEquals(now.get(), other.getAsJsonObject("timestamps").get("start").getAsLong(),
                    "a new world restarts the time");

            presence.shutdown();
            assertTrue(d.frames.get(4).contains("SET_ACTIVITY"));
            assertFalse(json(d.frames.get(4)).getAsJsonObject("args").has("activity"), "cleared");
        }
    }

    @Test
    void backsOffWhileDiscordIsAbsentAndLogsOnce() throws Exception {
        long[] expected = {15_000, 30_000, 60_000, 120_000, 240_000, 300_000, 300_000};
        for (int i = 0; i < expected.length; i++) {
            long at = now.get();
            presence.update(WORLD, true, false);
            assertEquals(at + expected[i], presence.retryAt(), "failure " + i);
            now.addAndGet(1000);
            presence.update(WORLD, true, false);
            assertEquals(at + expected[i], presence.retryAt(), "no attempt before the retry time");
            now.set(presence.retryAt());
        }
        assertEquals(1, platform.count("Discord presence unavailable"));

        try (FakeDiscord d = new FakeDiscord(dir.resolve("discord-ipc-0"))) {
            d.handshakeEvt = "NOPE";
            presence.update(WORLD, true, false);
            assertEquals(1, d.frames.size(), "only the handshake");
            assertEquals(now.get() + 300_000, presence.retryAt());
            d.handshakeEvt = "READY";
            now.set(presence.retryAt());
            presence.update(WORLD, true, false);
            assertEquals(15_000, presence.backoff(), "a success resets the backoff");
        }
    }

    @Test
    void activityTable() {
        String longAddress = "a".repeat(200) + ".example.net";
        Object[][] cases = {
            {DiscordPresence.Situation.MENU, true, true, "In the menus", null, "menu"},
            {WORLD, false, true, "Playing Singleplayer", null, "sp:Castle"},
            {new DiscordPresence.Situation(true, true, "X", null, null), true, false, "Playing Singleplayer", "X ",
                "sp:X"},
            {new DiscordPresence.Situation(true, false, null, "mc.example.net", null), true, true,
                "Playing Multiplayer", "mc.example.net", "mp:mc.example.net"},
            {new DiscordPresence.Situation(true, false, null, "mc.example.net", null), true, false,
                "Playing Multiplayer", "On a server", "mp:mc.example.net"},
            {new DiscordPresence.Situation(true, false, null, longAddress, null), true, true, "Playing Multiplayer",
                "a".repeat(125) + "…", "mp:" + longAddress},
            {new DiscordPresence.Situation(true, false, null, null, "Realm"), true, false, "Playing Realms", "Realm",
                "realm:Realm"},
            {new DiscordPresence.Situation(true, false, null, null, null), true, true, "Playing Multiplayer", null,
                "lan"},
        };
        for (Object[] c : cases) {
            String[] d = DiscordPresence.describe((DiscordPresence.Situation) c[0], (Boolean) c[1], (Boolean) c[2]);
            String state = d[1] == null || d[1].isBlank() ? null : DiscordPresence.shortState(d[1]);
            assertEquals(c[3], d[0]);
            assertEquals(c[4], state, String.valueOf(c[0]));
            assertEquals(c[5], d[2]);
        }
    }

    @Test
    void worldAndServerAreOffByDefault() {
        Module discord = ModuleCatalogue.create().stream().filter(m -> m.id().equals("discord")).findFirst()
                .orElseThrow();
        assertEquals("false", discord.findOption("world").defaultValue());
        assertEquals("false", discord.findOption("server").defaultValue());
    }

    @Test
    void switchingTheModuleOffClearsTheActivityOnce() {
        int[] clears = {0};
        boolean[] seq = {true, true, false, false, true, false};
        List<Boolean> mayUpdate = new ArrayList<>();
        for (boolean on : seq) {
            mayUpdate.add(OstrelDiscord.switched(on, () -> clears[0]++));
        }
        OstrelDiscord.switched(true, () -> {});
        assertEquals(2, clears[0], "each switch-off clears once, staying off clears nothing more");
        assertEquals(List.of(true, true, false, false, true, false), mayUpdate);
    }
}
