package dev.ostrel.client.ui;

import dev.ostrel.client.api.cosmetics.Reactive;
import dev.ostrel.client.api.cosmetics.Sided;
import java.util.List;
import java.util.Optional;
import java.util.function.Consumer;
import java.util.function.Supplier;

/**
 * The wardrobe's and the emote list's actions, apart from drawing, through narrow interfaces onto the
 * cosmetics manager, the outfits and the emote engine.
 */
public final class WardrobeModel {
    /**
     * A listed cosmetic. {@code defaultSide} is "left" or "right" for a piece worn on one side (empty for
     * others); {@code reactive} marks a piece with the on/off option "reactive".
     */
    public record Piece(String id, String slot, boolean stub, String release, boolean fetchable, String defaultSide,
                        boolean reactive) {
        public Piece(String id, String slot, boolean stub, String release, boolean fetchable) {
            this(id, slot, stub, release, fetchable, "", false);
        }

        public boolean sided() {
            return defaultSide != null && !defaultSide.isEmpty();
        }
    }

    /** An option of a data cosmetic: its key, label, kind ("FLOAT", "BOOL" or "COLOR"), range and default. */
    public record PieceOption(String key, String label, String type, double min, double max, double def) {}

    /** What the wardrobe lists and what it calls. */
    public interface Wardrobe {
        List<Piece> listed(String slot);

        /** The cosmetic id worn in a slot, or empty. */
        Optional<String> equipped(String slot);

        void setEquipped(String slot, String idOrNull);

        /** Pieces worn now. */
        int wornCount();

        String ownOption(String id, String key);

        void setOwnOption(String id, String key, String value);

        /** Re-reads a data cosmetic's options for the player's entity. */
        void refreshOptions(String id);

        void fetchPack(String id);

        String exportFit();

        /** Pieces put on, −1 for no fit code, −2 for pieces this build lacks. */
        int applyFit(String text);

        boolean fitEmpty(int index);

        void saveFit(int index);

        /** Pieces put on. */
        int applySavedFit(int index);

        /** Pieces put on by a bundle. */
        int wearBundle(String title);

        /** A data cosmetic's options, in their order; none for other pieces. */
        default List<PieceOption> options(String id) {
            return List.of();
        }

        /** The bundles' titles, in their order. */
        default List<String> bundles() {
            return List.of();
        }

        /** Whether every slot of the bundle is worn from it. */
        default boolean bundleWorn(String title) {
            return false;
        }

        /** The title of the bundle a piece belongs to, or empty. */
        default String bundleOf(String id) {
            return "";
        }

        /** Registers what the avatar under a preview id wears (slot key to piece id). */
        default void setPreview(int previewId, java.util.Map<String, String> loadout) {}

        /** On while the screen shows previews; off drops every registered preview. */
        default void previewTicking(boolean on) {}
    }

    /** An emote as the list shows it. */
    public record ListedEmote(String id, String name, boolean available, String release) {}

    /** What the emote list lists and what it calls. */
    public interface EmoteList {
        List<ListedEmote> category(String category);

        boolean onWheel(String id);

        void setOnWheel(String id, boolean on);

        void play(String id);

        /** Registers the emote the avatar under a preview id plays. */
        default void setPreview(int previewId, String emoteId) {}

        default void clearPreviews() {}
    }

    private final Wardrobe wardrobe;
    private final EmoteList emotes;
    private final Consumer<String> clipboardOut;
    private final Supplier<Optional<String>> clipboardIn;
    private String status;
    private boolean saveArmed;

    public WardrobeModel(Wardrobe wardrobe, EmoteList emotes, Consumer<String> clipboardOut,
                         Supplier<Optional<String>> clipboardIn) {
        this.wardrobe = wardrobe;
        this.emotes = emotes;
        this.clipboardOut = clipboardOut;
        this.clipboardIn = clipboardIn;
    }

    public Optional<String> status() {
        return Optional.ofNullable(status);
    }

    public boolean saveArmed() {
        return saveArmed;
    }

    static String pieces(int n) {
        return n + (n == 1 ? " piece" : " pieces");
    }

    /** "halo_ring" reads "Halo Ring". */
    public static String prettyName(String id) {
        StringBuilder b = new StringBuilder();
        for (String w : id.split("_")) {
            if (w.isEmpty()) {
                continue;
            }
            if (b.length() > 0) {
                b.append(' ');
            }
            b.append(Character.toUpperCase(w.charAt(0))).append(w.substring(1));
        }
        return b.toString();
    }

    private static String coming(String release) {
        return release == null || release.isEmpty() ? "Not out yet" : "Coming with " + release;
    }

    /** A click on a row's base area: equip, unequip, or for a stub fetch its pack. */
    public void clickRow(Piece p) {
        if (p.stub()) {
            if (!p.fetchable()) {
                status = coming(p.release());
            } else {
                wardrobe.fetchPack(p.id());
                status = "Fetching the pack…";
            }
            return;
        }
        boolean worn = wardrobe.equipped(p.slot()).map(p.id()::equals).orElse(false);
        wardrobe.setEquipped(p.slot(), worn ? null : p.id());
    }

    /** A colour channel slider (0 red, 1 green, 2 blue): only that byte of the stored colour changes. */
    public void dragChannel(String id, String key, int channel, double frac, int defaultColour) {
        int current;
        try {
            current = (int) Long.parseLong(wardrobe.ownOption(id, key));
        } catch (NumberFormatException e) {
            current = defaultColour;
        }
        int v = (int) Math.max(0, Math.min(255, Math.round(Math.max(0, Math.min(1, frac)) * 255)));
        int shift = 16 - 8 * channel;
        int next = (current & ~(0xFF << shift)) | (v << shift);
        write(id, key, Integer.toString(next & 0xFFFFFF));
    }

    /** A number slider: minimum + frac × range, in the option's own stored form. */
    public void dragFloat(String id, String key, double frac, double min, double max) {
        double v = min + Math.max(0, Math.min(1, frac)) * (max - min);
        write(id, key, String.format(java.util.Locale.ROOT, "%.2f", v));
    }

    private void write(String id, String key, String value) {
        if (!value.equals(wardrobe.ownOption(id, key))) {
            wardrobe.setOwnOption(id, key, value);
            wardrobe.refreshOptions(id);
        }
    }

    /** The side a sided piece is worn on: its stored option "side" when that is "left" or "right", else its default. */
    public String side(Piece p) {
        String stored = wardrobe.ownOption(p.id(), Sided.OPTION);
        return Sided.LEFT.equals(stored) || Sided.RIGHT.equals(stored) ? stored : p.defaultSide();
    }

    /** "L" or "R": stores the option "side"; choosing the side already stored writes nothing. */
    public void chooseSide(Piece p, String side) {
        if (!p.sided() || !(Sided.LEFT.equals(side) || Sided.RIGHT.equals(side))) {
            return;
        }
        if (!side.equals(wardrobe.ownOption(p.id(), Sided.OPTION))) {
            wardrobe.setOwnOption(p.id(), Sided.OPTION, side);
        }
    }

    /** A reactive piece reacts unless its option "reactive" is "off". */
    public boolean reacts(Piece p) {
        return !Reactive.OFF.equals(wardrobe.ownOption(p.id(), Reactive.OPTION));
    }

    /** "React": flips the option "reactive" between "on" and "off". */
    public void toggleReact(Piece p) {
        if (p.reactive()) {
            wardrobe.setOwnOption(p.id(), Reactive.OPTION, reacts(p) ? Reactive.OFF : Reactive.ON);
        }
    }

    /** An option switch: stores 1 or 0, the flip of the current value (the default when none is stored). */
    public void clickBool(String id, String key, boolean def) {
        String now = wardrobe.ownOption(id, key);
        boolean on = now.isEmpty() ? def : now.equals("1") || now.equalsIgnoreCase("true");
        write(id, key, on ? "0" : "1");
    }

    public void copyFit() {
        if (wardrobe.wornCount() == 0) {
            status = "Nothing equipped — there's no fit to copy yet";
            return;
        }
        clipboardOut.accept(wardrobe.exportFit());
        status = "Fit code copied — send it to a friend";
    }

    public void pasteFit() {
        int r = wardrobe.applyFit(clipboardIn.get().orElse(""));
        status = r == -1 ? "Clipboard has no Ostrel fit code" : r < 0 ? "That fit wears pieces this build doesn't have"
                : r == 0 ? "Fit on — that one wears nothing" : "Fit on (" + pieces(r) + ")";
    }

    public void clickSave() {
        saveArmed = !saveArmed;
        status = saveArmed ? "Pick a slot to save this fit into" : null;
    }

    /** Fit chip k (1 to 4). */
    public void clickFit(int k) {
        int index = k - 1;
        if (saveArmed) {
            saveArmed = false;
            boolean empty = wardrobe.wornCount() == 0;
            wardrobe.saveFit(index);
            status = empty ? "Fit " + k + " cleared" : "Saved as fit " + k;
            return;
        }
        if (wardrobe.fitEmpty(index)) {
            status = "Fit " + k + " is empty — hit Save, then pick it";
            return;
        }
        status = "Fit " + k + " on (" + pieces(wardrobe.applySavedFit(index)) + ")";
    }

    public void clickSet(String title) {
        status = title + " set on (" + pieces(wardrobe.wearBundle(title)) + ")";
    }

    public void clickWheelChip(ListedEmote e) {
        emotes.setOnWheel(e.id(), !emotes.onWheel(e.id()));
    }

    /** A click on an emote row: true when it played (the screen then closes). */
    public boolean clickEmote(ListedEmote e) {
        if (!e.available()) {
            status = coming(e.release());
            return false;
        }
        emotes.play(e.id());
        return true;
    }
}
