package dev.ostrel.client.ui;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.Reactive;
import dev.ostrel.client.api.cosmetics.Sided;
import dev.ostrel.client.cosmetics.CosmeticBundle;
import dev.ostrel.client.cosmetics.CosmeticsCatalog;
import dev.ostrel.client.cosmetics.CosmeticsManager;
import dev.ostrel.client.cosmetics.Loadout;
import dev.ostrel.testing.GameFixture;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The wardrobe and profile ports over the running game's cosmetics manager, outfits and bundles. */
class GameScreensTest {
    record Piece(String id, CosmeticSlot slot) implements Cosmetic {}

    record Bell(String id, CosmeticSlot slot) implements Reactive {}

    record Pin(String id, CosmeticSlot slot, String defaultSide) implements Sided, Reactive {}

    @TempDir
    Path dir;
    GameFixture game;

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        CosmeticsManager.init(true);
        CosmeticsCatalog.get().installBuiltinData(List.of(new Piece("crown", CosmeticSlot.HEAD),
                new Piece("wings", CosmeticSlot.BACK), new Piece("cape_of_old", CosmeticSlot.BACK)));
        CosmeticBundle.clear();
    }

    @AfterEach
    void tearDown() {
        CosmeticBundle.clear();
        CosmeticsManager.setEquipped(Loadout.EMPTY);
        CosmeticsManager.init(false);
        game.close();
    }

    @Test
    void theWardrobeWearsSavesAndSharesThroughTheCosmeticsManager() throws Exception {
        WardrobeModel.Wardrobe w = GameScreens.wardrobe();
        assertTrue(w.listed("back").stream().map(WardrobeModel.Piece::id).toList()
                .containsAll(List.of("wings", "cape_of_old")));
        assertTrue(w.listed("back").stream().noneMatch(p -> p.id().equals("crown")), "listed by slot");
        w.setEquipped("head", "crown");
        assertEquals(Optional.of("crown"), w.equipped("head"));
        assertEquals(Optional.of("crown"), CosmeticsManager.ownLoadout().idFor(CosmeticSlot.HEAD));
        assertTrue(Files.readString(dir.resolve("config/ostrel/cosmetics.json")).contains("\"crown\""),
                "the cosmetics file is written");
        String code = w.exportFit();
        assertTrue(w.fitEmpty(0));
        w.saveFit(0);
        assertFalse(w.fitEmpty(0));
        w.setEquipped("head", null);
        assertEquals(0, w.wornCount());
        assertEquals(1, w.applySavedFit(0));
        w.setEquipped("head", null);
        assertEquals(1, w.applyFit(code));
        assertEquals(-1, w.applyFit("not a code"));

        CosmeticBundle.register(new CosmeticBundle("Royal", Loadout.of(Map.of(CosmeticSlot.HEAD, "crown",
                CosmeticSlot.BACK, "wings"))));
        assertFalse(CosmeticBundle.byTitle("Royal").orElseThrow().wornIn(CosmeticsManager.ownLoadout()));
        assertEquals(2, w.wearBundle("Royal"));
        assertTrue(CosmeticBundle.byTitle("Royal").orElseThrow().wornIn(CosmeticsManager.ownLoadout()));
        assertEquals(Optional.of("Royal"), CosmeticBundle.of("wings").map(CosmeticBundle::title));
        assertEquals(0, w.wearBundle("No such set"));
    }

    @Test
    void profileCodesSeeTheOutfitAndThePresets() {
        var outfit = GameScreens.outfit();
        assertTrue(outfit.cosmeticsEnabled());
        assertEquals(Optional.empty(), outfit.fitCode(), "nothing worn: no fit in the profile");
        CosmeticsManager.setEquipped(CosmeticSlot.HEAD, "crown");
        assertTrue(outfit.fitCode().orElseThrow().startsWith("ostrel-fit/1:"));
        var presets = GameScreens.videoPresets();
        assertEquals(Optional.of("Balanced"), presets.label("balanced"));
        assertEquals(Optional.empty(), presets.label("ultra"));
    }

    @Test
    void sidedAndReactivePiecesAreListedWithTheirSideAndReaction() {
        CosmeticsCatalog.get().installBuiltinData(List.of(new Piece("crown", CosmeticSlot.HEAD),
                new Bell("bell", CosmeticSlot.WAIST), new Pin("pin_right", CosmeticSlot.WAIST, "right"),
                new Pin("pin_odd", CosmeticSlot.WAIST, null)));
        Map<String, WardrobeModel.Piece> waist = new java.util.HashMap<>();
        GameScreens.wardrobe().listed("waist").forEach(p -> waist.put(p.id(), p));
        // id -> default side ("" when not sided), reactive
        Object[][] cases = {{"bell", "", true}, {"pin_right", "right", true}, {"pin_odd", "left", true}};
        for (Object[] c : cases) {
            WardrobeModel.Piece p = waist.get((String) c[0]);
            assertEquals(c[1], p.defaultSide(), (String) c[0]);
            assertEquals(c[2], p.reactive(), (String) c[0]);
        }
        WardrobeModel.Piece crown = GameScreens.wardrobe().listed("head").get(0);
        assertFalse(crown.sided() || crown.reactive(), "a plain piece has neither");
    }
}
