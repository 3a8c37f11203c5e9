package dev.ostrel.client.packs;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.FakePackSite;
import dev.ostrel.testing.FakePackSite.Answer;
import dev.ostrel.testing.TestPlatform;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HexFormat;
import java.util.List;
import java.util.concurrent.Executor;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class PackBrowseTest {
    /** The game's pack folder and selection as plain fields. */
    static final class StandinPacks implements PackTarget {
        final Path res;
        final Path shaders;
        final List<String> selected = new ArrayList<>(List.of("vanilla"));
        int applied;
        String shader;
        boolean shadersOn;

        StandinPacks(Path dir) {
            res = dir.resolve("resourcepacks");
            shaders = dir.resolve("shaderpacks");
        }

        public Path resourcePackDir() {
            return res;
        }

        public Path shaderPackDir() {
            return shaders;
        }

        public List<String> reloadAvailable() {
            List<String> ids = new ArrayList<>(List.of("vanilla"));
            try (Stream<Path> s = Files.list(res)) {
                s.forEach(p -> ids.add("file/" + p.getFileName()));
            } catch (java.io.IOException e) {
                // no folder: only the built-in pack
            }
            return ids;
        }

        public List<String> selectedPacks() {
            return List.copyOf(selected);
        }

        public void selectAndApply(List<String> packs) {
            selected.clear();
            selected.addAll(packs);
            applied++;
        }

        public void selectShaderPack(String fileName) {
            shader = fileName;
        }

        public boolean shadersOn() {
            return shadersOn;
        }

        public void setShadersOn(boolean on) {
            shadersOn = on;
        }
    }

    /** Runs queued work only when the test says so, in the order it chooses. */
    static final class Queue implements Executor {
        final Deque<Runnable> tasks = new ArrayDeque<>();

        public void execute(Runnable r) {
            tasks.add(r);
        }

        void runAll() {
            while (!tasks.isEmpty()) {
                tasks.poll().run();
            }
        }
    }

    @TempDir
    Path dir;
    private FakePackSite site;
    private StandinPacks packs;
    private TestPlatform platform;
    private final Queue worker = new Queue();

    @BeforeEach
    void setUp() throws Exception {
        platform = TestPlatform.install();
        site = new FakePackSite();
        packs = new StandinPacks(dir);
    }

    @AfterEach
    void tearDown() {
        site.close();
        platform.close();
    }

    private PackBrowser.Env env(String api) {
        return new PackBrowser.Env(PackHttp.apiBase(api), "26.2", new PackHttp(site.transport(), "1.4.0"), worker,
                Runnable::run, packs);
    }

    private static String sha512(byte[] b) throws Exception {
        return HexFormat.of().formatHex(MessageDigest.getInstance("SHA-512").digest(b));
    }

    private static String hitsJson(String... ids) {
        StringBuilder b = new StringBuilder("{\"hits\":[");
        for (int i = 0; i < ids.length; i++) {
            b.append(i > 0 ? "," : "").append("{\"project_id\":\"").append(ids[i]).append("\",\"title\":\"T")
                    .append(ids[i]).append("\",\"icon_url\":null,\"downloads\":5}");
        }
        return b.append("],\"total_hits\":40}").toString();
    }

    @Test
    void searchSendsTheExactQueryAndFacets() {
        ModrinthBrowse rp = new ModrinthBrowse(env(site.api() + "/"));
        ShaderBrowse sh = new ShaderBrowse(env(site.api()));
        String rpPath = "/search?limit=30&offset=0&index=relevance&facets="
                + "%5B%5B%22project_type%3Aresourcepack%22%5D%2C%5B%22versions%3A26.2%22%5D%2C"
                + "%5B%22categories%3A32x%22%5D%5D&query=faithful";
        String bedwars = "/search?limit=30&offset=0&index=downloads&facets="
                + "%5B%5B%22project_type%3Aresourcepack%22%5D%2C%5B%22versions%3A26.2%22%5D%5D&query=bedwars";
        String shPath = "/search?limit=30&offset=0&index=newest&facets="
                + "%5B%5B%22project_type%3Ashader%22%5D%2C%5B%22categories%3Airis%22%5D%2C"
                + "%5B%22versions%3A26.2%22%5D%2C%5B%22categories%3Alow%22%5D%5D&query=soft+light";
        site.on("api " + rpPath, Answer.json(hitsJson("a", "b")));
        rp.search("faithful", Browse.Sort.MATCH, ModrinthBrowse.TAGS.get(3));
        rp.search(" ", Browse.Sort.POPULAR, ModrinthBrowse.TAGS.get(0));
        sh.search("soft light", Browse.Sort.NEWEST, ShaderBrowse.TAGS.get(5));
        worker.runAll();
        assertEquals(List.of("api " + rpPath, "api " + bedwars, "api " + shPath), site.requests);
        assertEquals("OstrelMod/1.4.0 (brunde-client; contact: " + PackHttp.CONTACT + ")", site.userAgents.get(0));
        assertEquals(Browse.Status.ERROR, sh.status(), "a 404 is an error");
    }

    @Test
    void laterSearchWinsAndRepeatedProjectsAreNotAddedTwice() {
        ModrinthBrowse rp = new ModrinthBrowse(env(site.api()));
        String base = "/search?limit=30&offset=%d&index=downloads&facets="
                + "%%5B%%5B%%22project_type%%3Aresourcepack%%22%%5D%%2C%%5B%%22versions%%3A26.2%%22%%5D%%5D&query=%s";
        site.on("api " + String.format(base, 0, "old"), Answer.json(hitsJson("x")));
        site.on("api " + String.format(base, 0, "new"), Answer.json(hitsJson("a", "b")));
        site.on("api " + String.format(base, 2, "new"), Answer.json(hitsJson("b", "c")));
        rp.search("old", null, null);
        rp.search("new", null, null);
        Runnable first = worker.tasks.poll();
        worker.runAll();
        first.run();
        assertEquals(List.of("a", "b"), rp.results().stream().map(h -> h.projectId).toList());
        assertEquals(Browse.Status.READY, rp.status());
        assertTrue(rp.hasMore());
        rp.loadMore();
        rp.loadMore();
        assertEquals(1, worker.tasks.size(), "one load-more at a time");
        worker.runAll();
        assertEquals(List.of("a", "b", "c"), rp.results().stream().map(h -> h.projectId).toList());
    }

    @Test
    void nonHttpsEndpointIsRefusedWithoutARequest() {
        for (String api : List.of("http://api.example.org/v2", "ftp://127.0.0.1/v2", "HTTP://10.0.0.1/v2")) {
            ModrinthBrowse rp = new ModrinthBrowse(env(api));
            rp.search("x", null, null);
            worker.runAll();
            assertEquals(Browse.Status.ERROR, rp.status(), api);
        }
        assertEquals(List.of(), site.requests);
        assertTrue(PackHttp.allowedEndpoint("HTTPS://api.modrinth.com/v2"));
        assertTrue(PackHttp.allowedEndpoint("http://localhost:9/v2"));
    }

    @Test
    void dhReadyListIsFilteredAndOrderedNewestFirst() {
        ShaderBrowse sh = new ShaderBrowse(env(site.api()));
        String ids = sh.dhUrl().substring(sh.dhUrl().indexOf("/projects"));
        assertTrue(ids.startsWith("/projects?ids=%5B%22photon-shader%22%2C%22solas-shader%22"), ids);
        site.on("api " + ids, Answer.json("""
                [{"id":"1","slug":"photon-shader","title":"Photon","game_versions":["26.2"],"published":"2024-01-01",
                  "downloads":9},
                 {"id":"2","slug":"bloop-shaders","title":"Bloop","game_versions":["26.1"],"published":"2025-01-01"},
                 {"id":"3","slug":"noble","title":"Noble","game_versions":["26.2"],"published":"2025-06-01"}]"""));
        sh.search("", Browse.Sort.NEWEST, ShaderBrowse.DH_READY);
        worker.runAll();
        assertEquals(List.of("3", "1"), sh.results().stream().map(h -> h.projectId).toList());
        assertTrue(sh.results().get(0).dhReady);
        assertFalse(sh.hasMore());
        assertTrue(DhShaders.fileReady("Photon_v1.2.zip"));
        assertFalse(DhShaders.fileReady("complementary.zip"));
    }

    @Test
    void fileNamesAreCleaned() {
        String[][] cases = {
            {"a/b\\c:d*e?f\"g<h>i|j.zip", "a_b_c_d_e_f_g_h_i_j.zip"}, {"   ", "pack.zip"}, {"", "pack.zip"},
            {"..", "pack.zip"}, {"pack.zip. . ", "pack.zip"}, {"CON", "_CON"}, {"nul.zip", "_nul.zip"},
            {"com1.txt", "_com1.txt"}, {"console.zip", "console.zip"}, {"tab\tname.zip", "tab_name.zip"},
        };
        for (String[] c : cases) {
            assertEquals(c[1], PackBrowser.cleanFileName(c[0]), c[0]);
        }
    }

    private String version(String url, String sha, long size) {
        return "[{\"files\":[]},{\"files\":[{\"filename\":\"other.zip\",\"url\":\"x\"},"
                + "{\"filename\":\"Cool Pack.zip\",\"primary\":true,\"url\":\"" + url + "\",\"size\":" + size
                + ",\"hashes\":{\"sha512\":\"" + sha + "\"}}]}]";
    }

    private static final String VERSIONS = "api /project/p1/version?game_versions=%5B%2226.2%22%5D";

    @Test
    void installVerifiesAndSwitchesThePackOn() throws Exception {
        byte[] body = new byte[300_000];
        new java.util.Random(7).nextBytes(body);
        site.on(VERSIONS, Answer.json(version("https://cdn.modrinth.com/data/p1/cool.zip", sha512(body),
                body.length)));
        site.on("cdn.modrinth.com /data/p1/cool.zip", Answer.bytes(body));
        ModrinthBrowse rp = new ModrinthBrowse(env(site.api()));
        ModrinthBrowse.Hit hit = new ModrinthBrowse.Hit("p1", "Cool", "me", "", "", 1);
        List<Integer> progress = new ArrayList<>();
        rp.bind(() -> progress.add(hit.progress), null);
        rp.install(hit);
        worker.runAll();
        assertEquals(BrowseHit.InstallState.DONE, hit.state, platform.log.toString());
        assertTrue(Files.exists(packs.res.resolve("Cool Pack.zip")));
        assertEquals(List.of("vanilla", "file/Cool Pack.zip"), packs.selected);
        assertEquals(100, hit.progress);
        for (int i = 1; i < progress.size(); i++) {
            assertTrue(progress.get(i) >= progress.get(i - 1), progress.toString());
        }
        assertTrue(progress.size() > 3, progress.toString());

        // Installed again: the file is hashed and reused, nothing is downloaded.
        int before = site.requests.size();
        ModrinthBrowse.Hit again = new ModrinthBrowse.Hit("p1", "Cool", "me", "", "", 1);
        rp.install(again);
        worker.runAll();
        assertEquals(BrowseHit.InstallState.DONE, again.state);
        assertEquals(List.of(VERSIONS), site.requests.subList(before, site.requests.size()));
        assertEquals(1, packs.applied, "already selected");

        // A same-named file with other bytes is not taken for the pack.
        Files.writeString(packs.res.resolve("Cool Pack.zip"), "not the pack");
        ModrinthBrowse.Hit third = new ModrinthBrowse.Hit("p1", "Cool", "me", "", "", 1);
        rp.install(third);
        worker.runAll();
        assertEquals(BrowseHit.InstallState.DONE, third.state);
        assertEquals(sha512(body), PackBrowser.sha512(packs.res.resolve("Cool Pack.zip")));
    }

    @Test
    void unsafeOrBrokenDownloadsFailAndLeaveNoFile() throws Exception {
        byte[] body = "pack bytes".getBytes(StandardCharsets.UTF_8);
        String good = sha512(body);
        site.on("cdn.modrinth.com /ok.zip", Answer.bytes(body));
        site.on("cdn.modrinth.com /hop.zip", Answer.redirect("https://evil.example.net/ok.zip"));
        site.on("evil.example.net /ok.zip", Answer.bytes(body));
        site.on("cdn.modrinth.com /gone.zip", new Answer(500, java.util.Map.of(), new byte[0]));
        record Case(String what, String url, String sha, long size, String error) {}
        List<Case> cases = List.of(
                new Case("off-CDN", "https://evil.example.net/ok.zip", good, 0, "refusing off-CDN download"),
                new Case("plain http", "http://cdn.modrinth.com/ok.zip", good, 0, "refusing off-CDN download"),
                new Case("look-alike host", "https://cdn.modrinth.com.evil.example.net/ok.zip", good, 0,
                        "refusing off-CDN download"),
                new Case("redirect off-CDN", "https://cdn.modrinth.com/hop.zip", good, 0,
                        "refusing off-CDN download: https://evil.example.net"),
                new Case("short hash", "https://cdn.modrinth.com/ok.zip", "abc", 0, "no usable sha512"),
                new Case("bad hash", "https://cdn.modrinth.com/ok.zip", "0".repeat(128), 0, "sha512 mismatch"),
                new Case("over the stated size", "https://cdn.modrinth.com/ok.zip", good, 4, "exceeds 4"),
                new Case("server error", "https://cdn.modrinth.com/gone.zip", good, 0, "download -> 500"));
        for (Case c : cases) {
            platform.log.clear();
            site.on(VERSIONS, Answer.json(version(c.url, c.sha, c.size)));
            ModrinthBrowse rp = new ModrinthBrowse(env(site.api()));
            ModrinthBrowse.Hit hit = new ModrinthBrowse.Hit("p1", "Cool", "", "", "", 1);
            rp.install(hit);
            worker.runAll();
            assertEquals(BrowseHit.InstallState.FAILED, hit.state, c.what);
            assertTrue(platform.log.stream().anyMatch(l -> l.contains("install of Cool failed") && l.contains(c.error)),
                    c.what + ": " + platform.log);
            try (Stream<Path> s = Files.exists(packs.res) ? Files.list(packs.res) : Stream.empty()) {
                assertEquals(List.of(), s.toList(), c.what + ": no file and no .part left");
            }
        }
        assertFalse(site.requests.stream().anyMatch(r -> r.startsWith("evil")), site.requests.toString());
    }

    @Test
    void shaderInstallSelectsItAndSwitchesShadersOn() throws Exception {
        byte[] body = "shader".getBytes(StandardCharsets.UTF_8);
        site.on(VERSIONS, Answer.json(version("https://cdn.modrinth.com/s.zip", sha512(body), body.length)));
        site.on("cdn.modrinth.com /s.zip", Answer.bytes(body));
        ShaderBrowse sh = new ShaderBrowse(env(site.api()));
        List<String> handled = new ArrayList<>();
        sh.bind(() -> {}, handled::add);
        ShaderBrowse.Hit hit = new ShaderBrowse.Hit("p1", "noble", "Noble", "", "", "", 1, "");
        sh.install(hit);
        worker.runAll();
        assertEquals("Cool Pack.zip", packs.shader);
        assertTrue(packs.shadersOn);
        assertEquals("Cool Pack.zip", hit.installedFile);
        assertEquals(List.of("Cool Pack.zip"), handled);
    }

    @Test
    void theResourcePacksScreenSwitchesAnInstalledPackOnInTheGamesRepository() throws Exception {
        byte[] body = "a pack".getBytes(StandardCharsets.UTF_8);
        site.on(VERSIONS, Answer.json(version("https://cdn.modrinth.com/data/p1/cool.zip", sha512(body),
                body.length)));
        site.on("cdn.modrinth.com /data/p1/cool.zip", Answer.bytes(body));
        Path res = dir.resolve("resourcepacks");
        Files.createDirectories(res);
        Files.writeString(res.resolve("Old.zip"), "");
        dev.ostrel.testing.FakePacks repo = new dev.ostrel.testing.FakePacks(res);
        repo.selectAndApply(List.of("vanilla", "file/Old.zip"));
        repo.applied.clear();
        ModrinthBrowse rp = new ModrinthBrowse(new PackBrowser.Env(PackHttp.apiBase(site.api()), "26.2",
                new PackHttp(site.transport(), "1.4.0"), worker, Runnable::run, GamePacks.target(repo)));
        PackHub hub = new PackHub(GamePacks.model(repo));
        dev.ostrel.client.ui.OstrelPacksScreen screen = new dev.ostrel.client.ui.OstrelPacksScreen(rp, hub,
                u -> java.util.Optional.empty(), id -> java.util.Optional.empty(), () -> {});
        ModrinthBrowse.Hit hit = new ModrinthBrowse.Hit("p1", "Cool", "me", "", "", 1);
        rp.install(hit);
        worker.runAll();
        assertEquals(BrowseHit.InstallState.DONE, hit.state, platform.log.toString());
        assertEquals(List.of(List.of("vanilla", "file/Old.zip", "file/Cool Pack.zip")), repo.applied,
                "switched on once, on top of the packs already on");
        assertEquals(List.of("file/Cool Pack.zip", "file/Old.zip", "vanilla"),
                hub.active().stream().map(PackHub.Entry::id).toList(), "listed highest first");
        PackHub.Entry vanilla = hub.active().get(2);
        assertFalse(vanilla.canUnselect() || vanilla.canMoveUp(), "the built-in pack stays on, at the bottom");
        hub.click(hub.active().get(0), true);
        assertTrue(hub.dirty());
        hub.apply();
        assertEquals(List.of("vanilla", "file/Old.zip"), repo.selected());
        screen.escape();
    }
}
