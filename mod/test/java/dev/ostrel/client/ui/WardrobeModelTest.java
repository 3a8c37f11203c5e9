package dev.ostrel.client.ui;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.ui.WardrobeModel.ListedEmote;
import dev.ostrel.client.ui.WardrobeModel.Piece;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import org.junit.jupiter.api.Test;

class WardrobeModelTest {
    /** The cosmetics side and the emote engine as plain maps. */
    static final class Fake implements WardrobeModel.Wardrobe, WardrobeModel.EmoteList {
        final Map<String, String> worn = new HashMap<>();
        final Map<String, String> options = new HashMap<>();
        final List<String> calls = new ArrayList<>();
        final Map<Integer, Integer> fits = new HashMap<>();
        final Set<String> wheel = new HashSet<>();
        int fitResult;

        public List<Piece> listed(String slot) {
            return List.of();
        }

        public Optional<String> equipped(String slot) {
            return Optional.ofNullable(worn.get(slot));
        }

        public void setEquipped(String slot, String id) {
            if (id == null) {
                worn.remove(slot);
            } else {
                worn.put(slot, id);
            }
        }

        public int wornCount() {
            return worn.size();
        }

        public String ownOption(String id, String key) {
            return options.getOrDefault(id + "." + key, "");
        }

        public void setOwnOption(String id, String key, String value) {
            options.put(id + "." + key, value);
            calls.add("set " + key + "=" + value);
        }

        public void refreshOptions(String id) {
            calls.add("refresh " + id);
        }

        public void fetchPack(String id) {
            calls.add("fetch " + id);
        }

        public String exportFit() {
            return "fit-code";
        }

        public int applyFit(String text) {
            return fitResult;
        }

        public boolean fitEmpty(int index) {
            return fits.getOrDefault(index, 0) == 0;
        }

        public void saveFit(int index) {
            fits.put(index, worn.size());
        }

        public int applySavedFit(int index) {
            return fits.get(index);
        }

        public int wearBundle(String title) {
            return 1;
        }

        public List<ListedEmote> category(String category) {
            return List.of();
        }

        public boolean onWheel(String id) {
            return wheel.contains(id);
        }

        public void setOnWheel(String id, boolean on) {
            if (on) {
                wheel.add(id);
            } else {
                wheel.remove(id);
            }
        }

        public void play(String id) {
            calls.add("play " + id);
        }
    }

    private final Fake fake = new Fake();
    private final List<String> clipboard = new ArrayList<>();
    private final WardrobeModel model = new WardrobeModel(fake, fake, clipboard::add,
            () -> Optional.of("whatever"));

    @Test
    void rowsEquipUnequipAndStubsExplainThemselves() {
        Piece halo = new Piece("halo_ring", "head", false, null, true);
        model.clickRow(halo);
        assertEquals("halo_ring", fake.worn.get("head"));
        model.clickRow(halo);
        assertFalse(fake.worn.containsKey("head"));
        model.clickRow(new Piece("wings", "back", true, "1.5", false));
        assertEquals("Coming with 1.5", model.status().orElseThrow());
        model.clickRow(new Piece("wings", "back", true, "", false));
        assertEquals("Not out yet", model.status().orElseThrow());
        model.clickRow(new Piece("wings", "back", true, null, true));
        assertEquals("Fetching the pack…", model.status().orElseThrow());
        assertEquals(List.of("fetch wings"), fake.calls);
        assertEquals("Halo Ring", WardrobeModel.prettyName("halo_ring"));
    }

    @Test
    void colourChannelsChangeOnlyTheirByteAndSameValuesWriteNothing() {
        fake.options.put("halo.tint", Integer.toString(0x112233));
        model.dragChannel("halo", "tint", 1, 1, 0);
        assertEquals(Integer.toString(0x11FF33), fake.options.get("halo.tint"));
        model.dragChannel("halo", "tint", 0, 0, 0);
        assertEquals(Integer.toString(0x00FF33), fake.options.get("halo.tint"));
        int writes = fake.calls.size();
        model.dragChannel("halo", "tint", 0, 0, 0);
        assertEquals(writes, fake.calls.size(), "same stored text: no write");
        assertEquals(List.of("set tint=" + 0x11FF33, "refresh halo", "set tint=" + 0x00FF33, "refresh halo"),
                fake.calls);
    }

    @Test
    void fitsSetsAndCodesSayWhatHappened() {
        model.copyFit();
        assertEquals("Nothing equipped — there's no fit to copy yet", model.status().orElseThrow());
        model.clickSave();
        model.clickFit(2);
        assertEquals("Fit 2 cleared", model.status().orElseThrow());
        model.clickFit(2);
        assertEquals("Fit 2 is empty — hit Save, then pick it", model.status().orElseThrow());
        fake.worn.put("head", "halo");
        model.copyFit();
        assertEquals(List.of("fit-code"), clipboard);
        model.clickSave();
        assertEquals("Pick a slot to save this fit into", model.status().orElseThrow());
        model.clickFit(3);
        assertEquals("Saved as fit 3", model.status().orElseThrow());
        model.clickFit(3);
        assertEquals("Fit 3 on (1 piece)", model.status().orElseThrow());
        int[][] pastes = {{-1}, {-2}, {0}, {1}, {4}};
        String[] texts = {"Clipboard has no Ostrel fit code", "That fit wears pieces this build doesn't have",
            "Fit on — that one wears nothing", "Fit on (1 piece)", "Fit on (4 pieces)"};
        for (int i = 0; i < pastes.length; i++) {
            fake.fitResult = pastes[i][0];
            model.pasteFit();
            assertEquals(texts[i], model.status().orElseThrow());
        }
        model.clickSet("Ember");
        assertEquals("Ember set on (1 piece)", model.status().orElseThrow());
    }

    @Test
    void emoteRowsPlayOrExplainAndTheWheelChipToggles() {
        ListedEmote wave = new ListedEmote("wave", "Wave", true, null);
        model.clickWheelChip(wave);
        assertTrue(fake.wheel.contains("wave"));
        model.clickWheelChip(wave);
        assertFalse(fake.wheel.contains("wave"));
        assertTrue(model.clickEmote(wave));
        assertFalse(model.clickEmote(new ListedEmote("moon", "Moonwalk", false, "1.6")));
        assertEquals("Coming with 1.6", model.status().orElseThrow());
        assertEquals(List.of("play wave"), fake.calls);
    }

    @Test
    void theSideChipsReadTheStoredSideOrTheDefaultAndStoreOnlyAChange() {
        Piece pin = new Piece("star_pin", "head", false, "", true, "right", false);
        // stored option "side" -> the side the chips show
        String[][] cases = {{"", "right"}, {"left", "left"}, {"right", "right"}, {"LEFT", "right"}, {"up", "right"}};
        for (String[] c : cases) {
            fake.options.put("star_pin.side", c[0]);
            assertEquals(c[1], model.side(pin), "stored '" + c[0] + "'");
        }
        fake.options.remove("star_pin.side");
        fake.calls.clear();
        model.chooseSide(pin, "left");
        assertEquals("left", fake.options.get("star_pin.side"));
        model.chooseSide(pin, "left");
        model.chooseSide(pin, "middle");
        assertEquals(List.of("set side=left"), fake.calls, "the same side again, or no side, writes nothing");
        Piece plain = new Piece("halo_ring", "head", false, "", true);
        assertFalse(plain.sided());
        model.chooseSide(plain, "right");
        assertFalse(fake.options.containsKey("halo_ring.side"), "a piece without sides gets no side");
    }

    @Test
    void theReactChipIsOnUnlessStoredOffAndFlips() {
        Piece bell = new Piece("bell", "waist", false, "", true, "", true);
        // stored option "reactive" -> whether the chip is on, and what a click stores
        String[][] cases = {{"", "true", "off"}, {"on", "true", "off"}, {"off", "false", "on"}, {"maybe", "true", "off"}};
        for (String[] c : cases) {
            fake.options.put("bell.reactive", c[0]);
            assertEquals(Boolean.parseBoolean(c[1]), model.reacts(bell), "stored '" + c[0] + "'");
            model.toggleReact(bell);
            assertEquals(c[2], fake.options.get("bell.reactive"), "click on stored '" + c[0] + "'");
        }
        fake.calls.clear();
        model.toggleReact(new Piece("halo_ring", "head", false, "", true));
        assertEquals(List.of(), fake.calls, "a piece that does not react has no such option");
    }
}
