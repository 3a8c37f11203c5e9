package dev.ostrel.client.cosmetics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.testing.TestPlatform;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class OutfitPresetsTest {
    @Test
    void presetsWithPiecesNotInstalledYetSurviveARestart(@TempDir Path dir) throws Exception {
        try (TestPlatform platform = TestPlatform.install()) {
            Path fits = dir.resolve("fits.json");
            OutfitPresets.init(fits);
            Loadout pack = Loadout.of(Map.of(CosmeticSlot.BACK, "pack_only_wings", CosmeticSlot.HEAD, "crown"));
            OutfitPresets.save(1, pack);
            OutfitPresets.save(7, pack);
            assertEquals("{\"schema\":1,\"fits\":[{},{\"head\":\"crown\",\"back\":\"pack_only_wings\"},{},{}]}",
                    Files.readString(fits));
            OutfitPresets.init(fits);
            assertEquals(pack, OutfitPresets.get(1));
            assertTrue(OutfitPresets.isEmpty(0));
            assertTrue(OutfitPresets.get(9).isEmpty());

            Files.writeString(fits, "{\"fits\":[{\"head\":\"crown\"}");
            OutfitPresets.init(fits);
            assertTrue(OutfitPresets.isEmpty(0));
            assertEquals(1, platform.count("fits.json unreadable — starting with no fits"));
        }
    }
}
