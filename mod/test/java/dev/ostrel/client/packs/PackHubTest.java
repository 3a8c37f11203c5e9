package dev.ostrel.client.packs;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

class PackHubTest {
    /** The game's selection model as two lists; required packs never leave, fixed ones never move. */
    static final class Repo implements PackHub.Model {
        final List<Pack> on = new ArrayList<>();
        final List<Pack> off = new ArrayList<>();
        int commits;
        int refreshes;

        final class Pack implements PackHub.Entry {
            final String id;
            final boolean required;
            final boolean fixed;

            Pack(String id, boolean required, boolean fixed) {
                this.id = id;
                this.required = required;
                this.fixed = fixed;
            }

            public String id() {
                return id;
            }

            public String title() {
                return id.replace("file/", "");
            }

            public boolean required() {
                return required;
            }

            public boolean fixedPosition() {
                return fixed;
            }

            public boolean canSelect() {
                return off.contains(this);
            }

            public boolean canUnselect() {
                return on.contains(this) && !required;
            }

            public boolean canMoveUp() {
                int i = on.indexOf(this);
                return i > 0 && !fixed && !on.get(i - 1).fixed;
            }

            public boolean canMoveDown() {
                int i = on.indexOf(this);
                return i >= 0 && i < on.size() - 1 && !fixed && !on.get(i + 1).fixed;
            }

            public void select() {
                off.remove(this);
                int at = 0;
                on.add(at, this);
            }

            public void unselect() {
                on.remove(this);
                off.add(this);
            }

            public void moveUp() {
                int i = on.indexOf(this);
                on.set(i, on.get(i - 1));
                on.set(i - 1, this);
            }

            public void moveDown() {
                int i = on.indexOf(this);
                on.set(i, on.get(i + 1));
                on.set(i + 1, this);
            }
        }

        Pack add(String id, boolean selected, boolean required, boolean fixed) {
            Pack p = new Pack(id, required, fixed);
            (selected ? on : off).add(p);
            return p;
        }

        public List<Pack> selected() {
            return on;
        }

        public List<Pack> unselected() {
            return off;
        }

        public void commit() {
            commits++;
        }

        public void refresh() {
            refreshes++;
            if (off.stream().noneMatch(p -> p.id.equals("file/new.zip"))) {
                add("file/new.zip", false, false, false);
            }
        }
    }

    private static List<String> ids(List<PackHub.Entry> l) {
        return l.stream().map(PackHub.Entry::id).toList();
    }

    @Test
    void clicksMovePacksAndApplyClearsTheDirtyState() {
        Repo r = new Repo();
        r.add("file/a.zip", true, false, false);
        r.add("vanilla", true, true, true);
        Repo.Pack zeta = r.add("file/Zeta.zip", false, false, false);
        r.add("file/beta.zip", false, false, false);
        PackHub hub = new PackHub(r);
        assertEquals(List.of("file/beta.zip", "file/Zeta.zip"), ids(hub.inactive()), "sorted by title");
        hub.click(zeta, false);
        assertTrue(hub.dirty());
        assertEquals(0, r.commits, "nothing reaches the game before apply");
        hub.click(zeta, true);
        assertFalse(hub.dirty(), "back to the applied selection");
        hub.click(zeta, false);
        hub.apply();
        assertFalse(hub.dirty());
        assertEquals(1, r.commits);

        PackHub.Entry vanilla = r.on.get(2);
        hub.click(vanilla, true);
        assertTrue(r.on.contains(vanilla), "a required pack stays on");
        assertFalse(PackHub.draggable(vanilla, true));
    }

    @Test
    void dropsSelectAndPlaceOrChangeNothing() {
        Repo r = new Repo();
        r.add("file/a.zip", true, false, false);
        r.add("file/b.zip", true, false, false);
        r.add("file/c.zip", true, false, false);
        r.add("vanilla", true, true, true);
        Repo.Pack x = r.add("file/x.zip", false, false, false);
        PackHub hub = new PackHub(r);
        hub.drop(x, false, false, 0);
        assertTrue(r.off.contains(x), "Off onto Off changes nothing");
        hub.drop(x, false, true, 2);
        assertEquals(List.of("file/a.zip", "file/b.zip", "file/x.zip", "file/c.zip", "vanilla"), ids(hub.active()));
        hub.drop(x, true, true, 9);
        assertEquals(List.of("file/a.zip", "file/b.zip", "file/c.zip", "file/x.zip", "vanilla"), ids(hub.active()),
                "never past a fixed pack");
        hub.drop(x, true, false, 0);
        assertTrue(r.off.contains(x));
        assertEquals(2, PackHub.dropIndex(List.of(10f, 30f, 50f, 70f), 1, 55));
    }

    @Test
    void installedFilesAreSwitchedOnAndAppliedAtOnce() {
        Repo r = new Repo();
        PackHub hub = new PackHub(r);
        assertTrue(hub.enableFile("new.zip"));
        assertEquals(List.of("file/new.zip"), ids(hub.active()));
        assertEquals(1, r.commits);
        assertFalse(hub.dirty());
        assertFalse(hub.enableFile("missing.zip"));
    }

    @Test
    void titlesAreCleaned() {
        assertEquals("Faithful 32x", PackHub.cleanTitle("§6Faithful §r32x.ZIP "));
        assertEquals("two lines", PackHub.cleanTitle("two\nlines"));
        assertEquals("", PackHub.cleanTitle("§"));
    }
}
