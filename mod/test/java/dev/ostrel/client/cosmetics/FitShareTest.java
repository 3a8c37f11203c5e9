package dev.ostrel.client.cosmetics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.testing.TestPlatform;
import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.Base64;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.Function;
import java.util.zip.Deflater;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class FitShareTest {
    private static final Map<String, Cosmetic> KNOWN = Map.of(
            "crown", new RegistryTest.TestPiece("crown", CosmeticSlot.HEAD),
            "wings", new RegistryTest.TestPiece("wings", CosmeticSlot.BACK));
    private static final Function<String, Optional<Cosmetic>> CATALOGUE = id -> Optional.ofNullable(KNOWN.get(id));
    private TestPlatform platform;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    private static String code(String prefix, String json) {
        Deflater d = new Deflater(9);
        d.setInput(json.getBytes(StandardCharsets.UTF_8));
        d.finish();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buf = new byte[4096];
        while (!d.finished()) {
            out.write(buf, 0, d.deflate(buf));
        }
        return prefix + Base64.getUrlEncoder().withoutPadding().encodeToString(out.toByteArray());
    }

    @Test
    void codesRoundTripAndBadCodesChangeNothing() {
        Loadout outfit = Loadout.of(Map.of(CosmeticSlot.BACK, "wings", CosmeticSlot.HEAD, "crown"));
        String exported = FitShare.export(outfit);
        assertTrue(exported.startsWith("ostrel-fit/1:"));
        AtomicReference<Loadout> worn = new AtomicReference<>();
        assertEquals(2, FitShare.apply("  " + exported + "\n", CATALOGUE, worn::set));
        assertEquals(outfit, worn.get());
        assertEquals("{\"head\":\"crown\",\"back\":\"wings\"}", worn.get().toJson().toString());

        String padding = "x".repeat(9000);
        char[] tampered = exported.toCharArray();
        tampered[tampered.length / 2 + 7] ^= 1;
        Object[][] cases = {
            {new String(tampered), FitShare.NOT_A_CODE},
            {"fit/1:" + exported.substring(13), FitShare.NOT_A_CODE},
            {code(FitShare.PREFIX, "{\"head\":\"crown\",\"_\":\"" + padding + "\"}"), FitShare.NOT_A_CODE},
            {code(FitShare.PREFIX, "[1]"), FitShare.NOT_A_CODE},
            {code(FitShare.PREFIX, "{\"head\":{\"id\":\"crown\"}}"), FitShare.NOT_A_CODE},
            {code(FitShare.PREFIX, "{\"head\":\"ghost\"}"), FitShare.UNKNOWN_PIECE},
            {code(FitShare.PREFIX, "{\"back\":\"crown\"}"), FitShare.UNKNOWN_PIECE},
            {code(FitShare.PREFIX, "{\"tail\":\"crown\"}"), FitShare.UNKNOWN_PIECE},
            {code(FitShare.OLD_PREFIX, "{\"head\":\"crown\"}"), 1},
            {FitShare.export(Loadout.EMPTY), 0},
        };
        for (Object[] c : cases) {
            AtomicReference<Loadout> w = new AtomicReference<>();
            int result = FitShare.apply((String) c[0], CATALOGUE, w::set);
            assertEquals(c[1], result, (String) c[0]);
            if (result < 0) {
                assertNull(w.get(), "a refused code leaves the outfit alone");
            }
        }
    }
}
