package dev.ostrel.client.ui;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.HudAnchor;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleDirectory;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.share.ProfileShare;
import dev.ostrel.testing.TestPlatform;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.Set;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class ModuleListModelTest {
    @TempDir
    Path dir;
    private TestPlatform platform;
    private FeaturesConfig cfg;
    private List<Module> all;
    private final Set<String> serverLocks = new java.util.HashSet<>();
    private final Set<String> worldLocks = new java.util.HashSet<>();
    private final List<String> clipboard = new ArrayList<>();
    private final List<String> toggled = new ArrayList<>();
    private ModuleListModel list;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        all = ModuleCatalogue.create();
        cfg = FeaturesConfig.init(dir, new ModuleDirectory() {
            public boolean isModule(String id) {
                return all.stream().anyMatch(m -> m.id().equals(id));
            }

            public boolean defaultOn(String id) {
                return FeaturesManager.DEFAULT_ON.contains(id);
            }
        });
        ProfileShare profile = new ProfileShare(() -> cfg, () -> all, null, null);
        list = new ModuleListModel(() -> cfg, () -> all, (m, on) -> {
            cfg.setEnabled(m.id(), on);
            toggled.add(m.id() + "=" + on);
        }, id -> serverLocks.contains(id) || worldLocks.contains(id), worldLocks::contains, profile, clipboard::add,
                () -> clipboard.isEmpty() ? Optional.empty() : Optional.of(clipboard.get(clipboard.size() - 1)));
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    private Module module(String id) {
        return all.stream().filter(m -> m.id().equals(id)).findFirst().orElseThrow();
    }

    private String onDisk() throws Exception {
        return Files.exists(cfg.path()) ? Files.readString(cfg.path()) : "";
    }

    @Test
    void rowClicksToggleAndLockedModulesStayLocked() throws Exception {
        Module fps = module("fps");
        assertTrue(list.clickRow(fps));
        assertEquals(List.of("fps=false"), toggled);
        assertTrue(onDisk().contains("\"fps\""), onDisk());
        assertFalse(cfg.enabled("fps"));

        serverLocks.add("zoom");
        worldLocks.add("fullbright");
        String before = onDisk();
        assertFalse(list.clickRow(module("zoom")));
        assertFalse(list.clickRow(module("fullbright")));
        assertEquals(List.of("fps=false"), toggled);
        assertEquals(before, onDisk(), "a locked row writes nothing");
        assertEquals("Disabled by this server.", list.description(module("zoom")));
        assertEquals("Disabled for this world.", list.description(module("fullbright")));
        HudModule coords = (HudModule) module("coords");
        serverLocks.add("coords");
        assertFalse(list.drop(coords, 10, 10, 50, 20, 5, 5, new float[] {100, 100, 800, 600}, 1000, 800, 1),
                "a locked widget is not placed");
    }

    @Test
    void slidersWriteOnlyOnReleaseAndOnlyWhenChanged() throws Exception {
        Module m = all.stream().filter(x -> x.optionList().stream().anyMatch(o -> o.kind() == ModuleOption.Kind.SLIDER))
                .findFirst().orElseThrow();
        ModuleOption o = m.optionList().stream().filter(x -> x.kind() == ModuleOption.Kind.SLIDER).findFirst()
                .orElseThrow();
        String stored = cfg.option(m, o.key());
        double frac = (o.parse(stored) - o.min()) / (o.max() - o.min());
        list.dragSlider(m, o, frac);
        list.endSlider();
        assertEquals("", onDisk(), "the same value writes nothing");
        list.dragSlider(m, o, 1);
        list.dragSlider(m, o, 2);
        assertEquals("", onDisk(), "dragging writes nothing");
        assertEquals(o.store(o.max()), cfg.option(m, o.key()));
        list.endSlider();
        assertTrue(onDisk().contains(o.key()), onDisk());
    }

    @Test
    void searchFindsOptionsAndChoicesAcrossCategories() {
        List<Module> hits = list.shown(Module.Category.GAMEPLAY, "  CLIPBOARD ");
        assertEquals(List.of("screenshots"), hits.stream().map(Module::id).toList());
        assertTrue(list.shown(Module.Category.HUD, "").stream().allMatch(m -> m instanceof HudModule));
        assertEquals(List.of(), list.shown(Module.Category.HUD, "no such thing anywhere"));
    }

    @Test
    void profilePasteOffersUndoAndDropPlacesOutsideTheWindow() {
        list.clickRow(module("fps"));
        list.copyProfile();
        assertEquals("Profile copied — HUD, modules, video and fit in one code", list.status().orElseThrow());
        list.clickRow(module("fps"));
        assertTrue(cfg.enabled("fps"));
        list.pasteProfile();
        assertFalse(cfg.enabled("fps"));
        assertTrue(list.status().orElseThrow().endsWith(" applied — paste again to undo"), list.status().get());
        list.pasteProfile();
        assertTrue(cfg.enabled("fps"), "pasting again undoes");
        clipboard.add("hello");
        list.pasteProfile();
        assertEquals("Clipboard has no Ostrel profile code", list.status().orElseThrow());

        HudModule coords = (HudModule) module("coords");
        float[] window = {100, 100, 800, 600};
        assertFalse(list.drop(coords, 500, 400, 50, 20, 520, 410, window, 1000, 800, 1), "over the window");
        assertFalse(cfg.hasPlacement("coords"));
        cfg.setEnabled("coords", false);
        assertTrue(list.drop(coords, 940, 20, 50, 20, 950, 30, window, 1000, 800, 1));
        assertEquals(HudAnchor.TOP_RIGHT, cfg.placement(coords).anchor);
        assertTrue(cfg.enabled("coords"), "a dropped widget is switched on");
        assertTrue(list.status().orElseThrow().endsWith(" — Edit HUD layout to fine-tune"));
    }
}
