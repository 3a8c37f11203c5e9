package dev.ostrel.build;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestConfig;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import org.junit.jupiter.api.Test;

/**
 * The first table of {@code compileonly/SOURCES.md} has a row for every top-level class the compile-only
 * surface declares and none for a class it no longer declares; the row of a game or event-API class names,
 * in its 26.1 or 26.2 column, a source as {@code owner/repo@commit} or says that none was found; every row
 * has the table's four cells. A nested class rests on its outer class's row, and may have a row of its own. Without this the table drifts from
 * the declarations: a class is added with no source, or one is removed and its row stays.
 */
class SourcesTableTest {
    private static final Path SOURCES = TestConfig.modDir().resolve("compileonly/SOURCES.md");
    private static final String HEADER = "| Class | 26.1 source | 26.2 source |";
    /** The game's and Fabric API's packages; the libraries' classes rest on their own published API. */
    private static final List<String> GAME = List.of("net.minecraft.", "com.mojang.blaze3d.", "net.fabricmc.fabric.");
    private static final Pattern SOURCE =
            Pattern.compile("(?<![\\w.-])[A-Za-z0-9][\\w.-]*/[A-Za-z0-9][\\w.-]*@[0-9a-f]{7,40}(?![0-9a-z])");
    private static final String NONE_FOUND = "none found";
    private static final Pattern CLASS_CELL = Pattern.compile("`([\\w.$]+)`.*");

    /** One row: the class its first cell names, the 26.1 and 26.2 cells, its number of cells and its line. */
    record Row(String className, String cell261, String cell262, int cells, int line) {}

    /** The rows of the first table under {@link #HEADER}, up to its first line that is not a table row. */
    static List<Row> firstTable(List<String> lines) {
        List<Row> rows = new ArrayList<>();
        int i = 0;
        while (i < lines.size() && !lines.get(i).startsWith(HEADER)) {
            i++;
        }
        for (i += 2; i < lines.size() && lines.get(i).startsWith("|"); i++) {
            String line = lines.get(i).strip();
            String[] cells = line.substring(1, line.endsWith("|") ? line.length() - 1 : line.length()).split("\\|", -1);
            Matcher m = CLASS_CELL.matcher(cells[0].strip());
            String name = m.matches() ? m.group(1) : cells[0].strip();
            rows.add(new Row(name, cells.length > 1 ? cells[1].strip() : "", cells.length > 2 ? cells[2].strip() : "",
                    cells.length, i + 1));
        }
        return rows;
    }

    /** What is wrong with the table against the declared top-level and nested classes (binary names with dots). */
    static List<String> faults(List<Row> rows, Set<String> topLevel, Set<String> nested) {
        List<String> faults = new ArrayList<>();
        if (rows.isEmpty()) {
            faults.add("no table under \"" + HEADER + "\"");
            return faults;
        }
        TreeMap<String, Row> byClass = new TreeMap<>();
        for (Row r : rows) {
            Row before = byClass.put(r.className(), r);
            if (before != null) {
                faults.add(r.className() + ": two rows (lines " + before.line() + " and " + r.line() + ")");
            }
            if (r.cells() != 4) {
                // a "|" inside a cell splits it, and the 26.2 column then reads another cell
                faults.add(r.className() + ": " + r.cells() + " cells, not 4 (line " + r.line() + ")");
            }
            if (!topLevel.contains(r.className()) && !nested.contains(r.className().replace('$', '.'))) {
                faults.add(r.className() + ": a row (line " + r.line() + ") for a class the surface does not declare");
            }
            if (GAME.stream().anyMatch(r.className()::startsWith) && !sourced(r.cell261()) && !sourced(r.cell262())) {
                faults.add(r.className() + ": neither a source (owner/repo@commit) nor \"" + NONE_FOUND
                        + "\" in its 26.1 and 26.2 columns (line " + r.line() + ")");
            }
        }
        for (String c : topLevel) {
            if (!byClass.containsKey(c)) {
                faults.add(c + ": declared, but no row");
            }
        }
        return faults;
    }

    private static boolean sourced(String cell) {
        return SOURCE.matcher(cell).find() || cell.toLowerCase(Locale.ROOT).contains(NONE_FOUND);
    }

    /** The surface's top-level classes: one source file each under compileonly. */
    private static Set<String> declaredTopLevel() throws IOException {
        Path root = TestConfig.modDir().resolve("compileonly");
        Set<String> names = new TreeSet<>();
        try (Stream<Path> files = Files.walk(root)) {
            files.filter(p -> p.toString().endsWith(".java")).forEach(p -> {
                String rel = root.relativize(p).toString().replace('\\', '/');
                names.add(rel.substring(0, rel.length() - ".java".length()).replace('/', '.'));
            });
        }
        return names;
    }

    /** The surface's nested classes, read off the built compile-only jar, named with dots. */
    private static Set<String> declaredNested() throws IOException {
        Set<String> names = new TreeSet<>();
        try (ZipFile zip = new ZipFile(TestConfig.outDir().resolve("compileonly.jar").toFile())) {
            for (ZipEntry e : Collections.list(zip.entries())) {
                String n = e.getName();
                if (n.endsWith(".class") && n.contains("$")) {
                    names.add(n.substring(0, n.length() - ".class".length()).replace('/', '.').replace('$', '.'));
                }
            }
        }
        return names;
    }

    @Test
    void everyDeclaredClassHasASourcedRowAndEveryRowADeclaredClass() throws IOException {
        List<Row> rows = firstTable(Files.readAllLines(SOURCES, StandardCharsets.UTF_8));
        Set<String> topLevel = declaredTopLevel();
        assertTrue(topLevel.size() > 100, "the surface's classes were found: " + topLevel.size());
        assertEquals(List.of(), faults(rows, topLevel, declaredNested()));
    }

    @Test
    void aMissingRowAStaleRowASplitRowAndAnUnsourcedGameRowAreEachFound() {
        List<String> fixture = List.of(
                "Pinned sources:",
                "",
                HEADER + " 26.x change |",
                "|---|---|---|---|",
                "| `net.minecraft.client.Minecraft` | FabricMC/fabric-docs@dc64d476 `reference/26.1.2` | — |  |",
                "| `net.minecraft.world.phys.HitResult.Type` | isXander/Controlify@c987edd `InGameFacts.java` | — |  |",
                "| `net.minecraft.client.Options` | — | — | renamed: owner/mod@1234567 |",
                "| `net.minecraft.world.inventory.ClickType` | — | — |  |",
                "| `net.fabricmc.fabric.api.networking.v1.PacketSender` | none found: `git grep PacketSender` | — |  |",
                "| `com.mojang.brigadier.Command` | — | — |  |",
                "| `net.minecraft.client.Camera` | none found: `git grep -E 'Camera|Cam'` | — |  |",
                "| `net.minecraft.client.Minecraft` | — | gnembon/fabric-carpet@dbedd4c9 |  |",
                "",
                "| Class | Members | Read in |",
                "| `net.minecraft.client.Camera` | `calculateFov(float)` | isXander/Zoomify@0be8fa5 |");
        Set<String> topLevel = new TreeSet<>(List.of("net.minecraft.client.Minecraft", "net.minecraft.client.Options",
                "net.minecraft.client.Camera", "net.minecraft.world.phys.HitResult",
                "net.fabricmc.fabric.api.networking.v1.PacketSender", "com.mojang.brigadier.Command"));
        List<Row> rows = firstTable(fixture);
        assertEquals(8, rows.size(), "the first table ends at its first line that is not a row");
        assertEquals(List.of(
                "net.minecraft.client.Options: neither a source (owner/repo@commit) nor \"none found\" in its 26.1 and"
                        + " 26.2 columns (line 7)",
                "net.minecraft.world.inventory.ClickType: a row (line 8) for a class the surface does not declare",
                "net.minecraft.world.inventory.ClickType: neither a source (owner/repo@commit) nor \"none found\" in"
                        + " its 26.1 and 26.2 columns (line 8)",
                "net.minecraft.client.Camera: 5 cells, not 4 (line 11)",
                "net.minecraft.client.Minecraft: two rows (lines 5 and 12)",
                "net.minecraft.world.phys.HitResult: declared, but no row"),
                faults(rows, topLevel, Set.of("net.minecraft.world.phys.HitResult.Type")));
        assertEquals(List.of("no table under \"" + HEADER + "\""), faults(firstTable(fixture.subList(0, 2)), topLevel,
                Set.of()));
    }
}
