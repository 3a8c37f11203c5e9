package dev.ostrel.client.presence;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.emotes.EmoteLink;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteHost;
import dev.ostrel.testing.TestPlatform;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.util.HexFormat;
import java.util.List;
import java.util.Map;
import java.util.UUID;
import java.util.concurrent.atomic.AtomicLong;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class RosterTest {
    static final UUID A = UUID.fromString("00112233-4455-6677-8899-aabbccddeeff");
    static final UUID B = new UUID(-1L, 1L);

    private static List<UUID> ids(int n) {
        return IntStream.range(0, n).mapToObj(i -> new UUID(9, i)).toList();
    }

    @Test
    void helloCarriesTheVersionAsALengthPrefixedStringOfAtMost64Characters() {
        assertArrayEquals(HexFormat.of().parseHex("05312e322e33"), RosterPayloads.hello("1.2.3"));
        assertArrayEquals(new byte[] {1, '?'}, RosterPayloads.hello(null));
        byte[] longOne = RosterPayloads.hello("v".repeat(200));
        assertEquals(64, longOne[0]);
        assertEquals("v".repeat(64), new String(longOne, 1, 64, StandardCharsets.UTF_8));
        byte[] wide = RosterPayloads.hello("\u00e9".repeat(64));
        assertArrayEquals(HexFormat.of().parseHex("8001"), new byte[] {wide[0], wide[1]}, "128 bytes: a two-byte VarInt");
    }

    @Test
    void usersReadsIdsMostSignificantHalfFirst() {
        ByteBuffer b = ByteBuffer.allocate(1 + 32);
        b.put((byte) 2).putLong(A.getMostSignificantBits()).putLong(A.getLeastSignificantBits())
                .putLong(B.getMostSignificantBits()).putLong(B.getLeastSignificantBits());
        assertEquals(List.of(A, B), RosterPayloads.users(b.array()));
        assertEquals(List.of(), RosterPayloads.users(new byte[] {0}));
    }

    @ParameterizedTest
    @CsvSource({
        "818004,         brunde:users roster size out of range: 65537",
        "ffffffff0f,     brunde:users roster size out of range: -1",
        "01,             brunde:users payload holds fewer than 1 ids",
        "'',             brunde:users payload ends inside its count",
        "ffffffffff,     brunde:users count is not a VarInt",
    })
    void malformedUserPayloadsFailToDecode(String hex, String message) {
        byte[] payload = HexFormat.of().parseHex(hex);
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> RosterPayloads.users(payload));
        assertEquals(message, e.getMessage());
    }

    @Test
    void serverAnnouncementsAreTakenWholeAtMostOnceASecondAndServiceIdsMergeUpTo4096() {
        AtomicLong now = new AtomicLong(50_000);
        OstrelRoster r = new OstrelRoster(now::get);
        assertTrue(r.acceptServerRoster(ids(5_000)));
        assertEquals(OstrelRoster.MAX_IDS, r.size());
        assertTrue(r.contains(new UUID(9, 4_095)));
        assertFalse(r.contains(new UUID(9, 4_096)), "only the first 4,096");

        now.addAndGet(999);
        assertFalse(r.acceptServerRoster(List.of(A)), "a second announcement within 1,000 ms is refused");
        assertFalse(r.contains(A));
        now.addAndGet(1);
        assertTrue(r.acceptServerRoster(List.of(A)));
        assertTrue(r.contains(A));
        assertFalse(r.contains(new UUID(9, 0)), "the new announcement replaces the old whole");

        r.mergeService(ids(4_095));
        r.mergeService(List.of(new UUID(9, 0), B, new UUID(8, 1)));
        assertTrue(r.contains(B), "ids already held are no change; the 4,096th new one fits");
        assertFalse(r.contains(new UUID(8, 1)), "the first new id past the cap ends the merge");
        assertEquals(4_097, r.size(), "the union of both sets");
        r.clear();
        assertEquals(0, r.size());
    }

    @Test
    void turningThePresenceModuleOffForgetsOtherPlayersOnceAndPausesRounds() {
        try (TestPlatform platform = TestPlatform.install()) {
            EmoteEngine previous = EmoteEngine.current();
            EmoteEngine engine = new EmoteEngine(EmoteHost.NONE, EmoteLink.NONE, System::currentTimeMillis, false);
            EmoteEngine.install(engine);
            try {
                assertTrue(OstrelPresence.moduleSwitch(true));
                OstrelUsers.markOstrelUsers(List.of(A));
                engine.remote().sync(Map.of(B, new EmoteLink.Report("wave", 0, -1)), null);
                assertTrue(engine.remote().forPlayer(B) != null);

                assertFalse(OstrelPresence.moduleSwitch(false), "no rounds while off");
                assertFalse(OstrelUsers.roster().contains(A));
                assertTrue(engine.remote().forPlayer(B) == null, "remote emotes are forgotten too");

                OstrelUsers.markOstrelUsers(List.of(A));
                assertFalse(OstrelPresence.moduleSwitch(false));
                assertTrue(OstrelUsers.roster().contains(A), "forgotten once, not on every tick while off");
                assertTrue(OstrelPresence.moduleSwitch(true));
            } finally {
                OstrelPresence.moduleSwitch(true);
                OstrelUsers.roster().clear();
                EmoteEngine.install(previous);
            }
        }
    }
}
