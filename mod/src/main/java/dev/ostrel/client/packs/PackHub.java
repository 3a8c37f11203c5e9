package dev.ostrel.client.packs;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.files.AtomicFiles;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Locale;
import java.util.Optional;

/**
 * The game's pack selection model as the packs screen uses it: the On and Off lists, pending changes
 * against the last applied selection, and the drop and click rules of the two lists.
 */
public final class PackHub {
    /** One pack of the game's selection model. */
    public interface Entry {
        String id();

        String title();

        boolean required();

        boolean fixedPosition();

        boolean canSelect();

        boolean canUnselect();

        boolean canMoveUp();

        boolean canMoveDown();

        void select();

        void unselect();

        void moveUp();

        void moveDown();
    }

    /** The game's selection model: selected packs in order (first wins), the rest, commit and refresh. */
    public interface Model {
        List<? extends Entry> selected();

        List<? extends Entry> unselected();

        /** Stores the selection in the options and reloads resources. */
        void commit();

        /** Looks for new pack files. */
        void refresh();
    }

    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private final Model model;
    private List<String> snapshot;

    public PackHub(Model model) {
        this.model = model;
        this.snapshot = ids(model.selected());
    }

    private static List<String> ids(List<? extends Entry> entries) {
        return entries.stream().map(Entry::id).toList();
    }

    public List<Entry> active() {
        return List.copyOf(model.selected());
    }

    public List<Entry> inactive() {
        List<Entry> out = new ArrayList<>(model.unselected());
        out.sort(Comparator.comparing(e -> e.title().toLowerCase(Locale.ROOT)));
        return out;
    }

    public boolean dirty() {
        return !ids(model.selected()).equals(snapshot);
    }

    public void apply() {
        model.commit();
        snapshot = ids(model.selected());
    }

    public void refresh() {
        model.refresh();
    }

    /**
     * Pack files dropped on the screen: each ".zip" among them is copied into {@code folder} ({@link #copyDropped})
     * and switched on, and the selection applied once. Returns the names switched on.
     */
    public List<String> addFiles(Path folder, List<Path> files) {
        List<String> copied = copyDropped(folder, files);
        if (copied.isEmpty()) {
            return List.of();
        }
        refresh();
        List<String> on = new ArrayList<>();
        for (String n : copied) {
            String id = "file/" + n;
            model.unselected().stream().filter(x -> x.id().equals(id)).findFirst().filter(Entry::canSelect)
                    .ifPresent(e -> {
                        e.select();
                        on.add(n);
                    });
        }
        if (!on.isEmpty()) {
            apply();
        }
        return List.copyOf(on);
    }

    /**
     * The ".zip" files among those dropped, copied into {@code folder} (one of that name already there is kept
     * as it is), in the order dropped: their names. Other files and folders are passed over, and a file that
     * cannot be copied too, with one log line.
     */
    public static List<String> copyDropped(Path folder, List<Path> files) {
        List<String> copied = new ArrayList<>();
        for (Path f : files) {
            Path name = f.getFileName();
            if (name == null || !name.toString().toLowerCase(Locale.ROOT).endsWith(".zip") || !Files.isRegularFile(f)) {
                continue;
            }
            Path target = folder.resolve(name.toString());
            try {
                Files.createDirectories(folder);
                if (!Files.exists(target)) {
                    AtomicFiles.copy(f, target);
                }
                copied.add(name.toString());
            } catch (IOException | RuntimeException e) {
                LOG.warnOnce("packs:drop", "Ostrel: a dropped pack could not be copied into the packs folder: {}",
                        e.toString());
            }
        }
        return List.copyOf(copied);
    }

    /** A pack that was just installed: switched on and applied at once. */
    public boolean enableFile(String fileName) {
        refresh();
        String id = "file/" + fileName;
        Optional<? extends Entry> e = model.unselected().stream().filter(x -> x.id().equals(id)).findFirst();
        if (e.isEmpty() || !e.get().canSelect()) {
            return false;
        }
        e.get().select();
        apply();
        return true;
    }

    /** A click on a row: On packs go off, Off packs go on, where the model allows. */
    public void click(Entry e, boolean fromOn) {
        if (fromOn && e.canUnselect()) {
            e.unselect();
        } else if (!fromOn && e.canSelect()) {
            e.select();
        }
    }

    /** Whether a press on a row may start a drag. */
    public static boolean draggable(Entry e, boolean fromOn) {
        return fromOn ? e.canUnselect() || (!e.required() && !e.fixedPosition()) : e.canSelect();
    }

    /** The drop index over the On list: On rows, other than the dragged one, whose centre is above the pointer. */
    public static int dropIndex(List<Float> rowCentres, int draggedIndex, float pointerY) {
        int n = 0;
        for (int i = 0; i < rowCentres.size(); i++) {
            if (i != draggedIndex && rowCentres.get(i) < pointerY) {
                n++;
            }
        }
        return n;
    }

    /** A drop: onto the Off list unselects an On pack; onto the On list selects and moves it to the index. */
    public void drop(Entry e, boolean fromOn, boolean overOn, int dropIndex) {
        if (!overOn) {
            if (fromOn && e.canUnselect()) {
                e.unselect();
            }
            return;
        }
        if (!fromOn) {
            if (!e.canSelect()) {
                return;
            }
            e.select();
        }
        if (e.required() || e.fixedPosition()) {
            return;
        }
        int target = Math.max(0, Math.min(dropIndex, model.selected().size() - 1));
        for (int guard = 0; guard < 1000; guard++) {
            int at = ids(model.selected()).indexOf(e.id());
            if (at < 0 || at == target) {
                return;
            }
            if (at > target && e.canMoveUp()) {
                e.moveUp();
            } else if (at < target && e.canMoveDown()) {
                e.moveDown();
            } else {
                return;
            }
        }
    }

    /** A pack title as shown: formatting codes dropped, line breaks as spaces, a trailing ".zip" removed. */
    public static String cleanTitle(String raw) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < raw.length(); i++) {
            char c = raw.charAt(i);
            if (c == '§') {
                i++;
                continue;
            }
            b.append(c == '\n' || c == '\r' ? ' ' : c);
        }
        String s = b.toString().trim();
        if (s.toLowerCase(Locale.ROOT).endsWith(".zip")) {
            s = s.substring(0, s.length() - 4);
        }
        return s;
    }
}
