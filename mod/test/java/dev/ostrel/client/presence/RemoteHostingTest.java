package dev.ostrel.client.presence;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonParser;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;
import org.junit.jupiter.api.Test;

class RemoteHostingTest {
    @Test
    void relayAddressTable() {
        String d = "." + RemoteHosting.RELAY_DOMAIN;
        Object[][] cases = {
            {"abc" + d, true}, {"a" + d, true}, {"a-b-9" + d, true}, {"x".repeat(63) + d, true},
            {"x".repeat(64) + d, false}, {"-ab" + d, false}, {"ab-" + d, false}, {"ABC" + d, false},
            {d, false}, {"a.b" + d, false}, {"a_b" + d, false}, {"abc" + d + ".evil.net", false},
            {"abc.evil.net", false}, {"abc" + d + ":25565", false}, {"abc" + d + " ", false},
            {"abcXe4mcYlink", false}, {"", false}, {null, false},
        };
        for (Object[] c : cases) {
            assertEquals(c[1], RemoteHosting.isRelayAddress((String) c[0]), String.valueOf(c[0]));
        }
        assertEquals(Optional.of("ab12" + d), RemoteHosting.assignedDomain("Domain assigned: AB12" + d.toUpperCase()));
        assertEquals(Optional.empty(), RemoteHosting.assignedDomain("Domain assigned: ab12.evil.net"));
    }

    @Test
    void hostsFollowRoundsAndPushesAndOnlyRelayAddressesCount() {
        List<String> announced = new ArrayList<>();
        RemoteHosting h = new RemoteHosting((n, a) -> announced.add(n + " " + a));
        UUID own = UUID.fromString("00000000-0000-0000-0000-000000000001");
        UUID alex = UUID.fromString("a1b2c3d4-0000-0000-0000-000000000002");
        UUID sam = UUID.fromString("ffff0000-0000-0000-0000-000000000003");
        String relay = "castle." + RemoteHosting.RELAY_DOMAIN;
        h.rememberName(alex, "Alex");
        h.applyPush(alex, relay, own);
        h.applyPush(alex, relay, own);
        h.applyPush(sam, "castle.evil.net", own);
        h.applyPush(own, relay, own);
        assertEquals(List.of("Alex " + relay), announced, "announced once; foreign and own addresses never");
        assertEquals(Set.of(alex), h.hosts());
        assertEquals(Optional.of(alex), h.resolve("alex"));
        assertEquals(Optional.of(alex), h.resolve("A1B2C3D4"));
        assertEquals(Optional.empty(), h.resolve("a1b2c3"), "fewer than 8 characters of an id");

        h.sync(Map.of(sam, "sam." + RemoteHosting.RELAY_DOMAIN), Set.of(sam), own);
        assertTrue(h.isHosting(alex), "not asked about: stays listed");
        assertEquals("ffff0000", h.nameOf(sam));
        h.sync(Map.of(), Set.of(alex), own);
        assertFalse(h.isHosting(alex));
        h.applyPush(sam, null, own);
        assertEquals(Set.of(), h.hosts());
    }

    @Test
    void presenceAnswersAndEventsReachTheHostList() {
        List<String> announced = new ArrayList<>();
        RemoteHosting h = new RemoteHosting((n, a) -> announced.add(n + " " + a));
        UUID own = UUID.fromString("00000000-0000-0000-0000-000000000001");
        String alex = "a1b2c3d4000000000000000000000002";
        UUID alexId = UUID.fromString("a1b2c3d4-0000-0000-0000-000000000002");
        String relay = "castle." + RemoteHosting.RELAY_DOMAIN;
        h.syncFrom(JsonParser.parseString("{\"" + alex + "\":\"" + relay + "\",\"nope\":\"x." + RemoteHosting.RELAY_DOMAIN
                + "\",\"ffff0000000000000000000000000003\":7}").getAsJsonObject(), Set.of(alexId), own);
        assertEquals(Set.of(alexId), h.hosts(), "bad ids and non-text addresses are skipped");
        h.pushFrom(JsonParser.parseString("{\"uuid\":\"" + alex + "\",\"address\":\"" + relay + "\"}")
                .getAsJsonObject(), own);
        h.pushFrom(JsonParser.parseString("{\"uuid\":\"" + alex + "\"}").getAsJsonObject(), own);
        assertEquals(1, announced.size(), "the same address again, or an event without one, changes nothing");
        h.pushFrom(JsonParser.parseString("{\"uuid\":\"" + alex + "\",\"address\":\"x.evil.net\"}")
                .getAsJsonObject(), own);
        assertEquals(Optional.of(relay), h.addressOf(alexId), "an address off the relay domain is ignored");
        h.pushFrom(JsonParser.parseString("{\"uuid\":\"" + alex + "\",\"address\":null}").getAsJsonObject(), own);
        assertFalse(h.isHosting(alexId), "a null address ends the hosting");
    }
}
