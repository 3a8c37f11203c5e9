package dev.ostrel.client.packs;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import dev.ostrel.client.base.OstrelLog;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.URLEncoder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.time.Duration;
import java.util.ArrayList;
import java.util.HexFormat;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.concurrent.Executor;
import java.util.function.Consumer;
import java.util.regex.Pattern;

/** The search, paging and verified install shared by the resource-pack and shader-pack browsers. */
public abstract class PackBrowser<H extends BrowseHit> implements Browse<H> {
    static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final int PAGE = 30;
    /** No pack download is ever larger than this, whatever the site says. */
    public static final long HARD_MAX_DOWNLOAD = 512L * 1024 * 1024;
    private static final Pattern RESERVED = Pattern.compile("(?i)(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?");

    /** Where the browser runs: the site, the game's version, its threads and the pack folders. */
    public record Env(String apiBase, String gameVersion, PackHttp http, Executor worker, Executor client,
                      PackTarget target) {}

    record Page<H>(List<H> hits, int total) {}

    /** The file a version lookup chose. */
    record PackFile(String name, String url, String sha512, long size) {}

    protected final Env env;
    private final String logName;
    private volatile List<H> results = List.of();
    private volatile Status status = Status.IDLE;
    private volatile int total;
    private volatile boolean loadingMore;
    private volatile String query = "";
    private volatile Sort sort = Sort.POPULAR;
    private volatile Tag tag;
    private volatile Runnable listener;
    private volatile Consumer<String> installed;
    private volatile int generation;

    protected PackBrowser(Env env, String logName) {
        this.env = env;
        this.logName = logName;
    }

    // --- what the two browsers differ in ---

    protected abstract String projectType();

    protected List<String> extraFacets() {
        return List.of();
    }

    protected abstract H hit(JsonObject o);

    protected abstract Path folder();

    /** Whether a tag selects a list of its own instead of a search. */
    protected Page<H> special(Tag tag, String query, Sort sort, int offset) throws IOException {
        return null;
    }

    /** On the client thread once the file is in place; answers whether the installed handler may run. */
    protected abstract void installedHere(H hit, String fileName);

    // --- state ---

    public List<H> results() {
        return results;
    }

    public Status status() {
        return status;
    }

    public int total() {
        return total;
    }

    public boolean loadingMore() {
        return loadingMore;
    }

    public String query() {
        return query;
    }

    public Sort sort() {
        return sort;
    }

    public Tag tag() {
        return tag;
    }

    public void bind(Runnable listener, Consumer<String> installed) {
        this.listener = listener;
        this.installed = installed;
    }

    public void unbind() {
        listener = null;
        installed = null;
    }

    protected Consumer<String> installedHandler() {
        return installed;
    }

    protected void notifyListener() {
        Runnable l = listener;
        if (l != null) {
            l.run();
        }
    }

    // --- search ---

    public void search(String q, Sort s, Tag t) {
        query = q == null ? "" : q;
        sort = s == null ? Sort.POPULAR : s;
        tag = t;
        status = Status.LOADING;
        int gen = ++generation;
        notifyListener();
        String qq = query;
        Sort ss = sort;
        env.worker().execute(() -> {
            try {
                Page<H> p = fetch(qq, ss, t, 0);
                env.client().execute(() -> {
                    if (gen == generation) {
                        results = List.copyOf(p.hits());
                        total = p.total();
                        loadingMore = false;
                        status = Status.READY;
                        notifyListener();
                    }
                });
            } catch (IOException | RuntimeException e) {
                LOG.debug("Ostrel " + logName + ": search failed: {}", e.getMessage());
                env.client().execute(() -> {
                    if (gen == generation) {
                        results = List.of();
                        total = 0;
                        loadingMore = false;
                        status = Status.ERROR;
                        notifyListener();
                    }
                });
            }
        });
    }

    public void loadMore() {
        if (status == Status.LOADING || loadingMore || !hasMore()) {
            return;
        }
        loadingMore = true;
        notifyListener();
        int gen = generation;
        int offset = results.size();
        String qq = query;
        Sort ss = sort;
        Tag tt = tag;
        env.worker().execute(() -> {
            try {
                Page<H> p = fetch(qq, ss, tt, offset);
                env.client().execute(() -> {
                    loadingMore = false;
                    if (gen == generation) {
                        Set<String> seen = new HashSet<>();
                        List<H> merged = new ArrayList<>(results);
                        merged.forEach(h -> seen.add(h.projectId));
                        for (H h : p.hits()) {
                            if (seen.add(h.projectId)) {
                                merged.add(h);
                            }
                        }
                        results = List.copyOf(merged);
                        total = p.total();
                    }
                    notifyListener();
                });
            } catch (IOException | RuntimeException e) {
                LOG.debug("Ostrel " + logName + ": load more failed: {}", e.getMessage());
                env.client().execute(() -> {
                    loadingMore = false;
                    notifyListener();
                });
            }
        });
    }

    static String enc(String s) {
        return URLEncoder.encode(s, StandardCharsets.UTF_8);
    }

    /** The facets of a search: project type, extra facets, game version, then the tag's category. */
    String facets(Tag t) {
        StringBuilder b = new StringBuilder("[[\"project_type:").append(projectType()).append("\"]");
        for (String f : extraFacets()) {
            b.append(",[\"").append(f).append("\"]");
        }
        b.append(",[\"versions:").append(env.gameVersion()).append("\"]");
        if (t != null && t.category() != null) {
            b.append(",[\"categories:").append(t.category()).append("\"]");
        }
        return b.append(']').toString();
    }

    /** The exact search address for a page. */
    public String searchUrl(String q, Sort s, Tag t, int offset) {
        String text = q;
        if (t != null && t.extraQuery() != null) {
            text = (q + " " + t.extraQuery()).trim();
        }
        return env.apiBase() + "/search?limit=" + PAGE + "&offset=" + Math.max(0, offset) + "&index=" + s.index
                + "&facets=" + enc(facets(t)) + "&query=" + enc(text);
    }

    Page<H> fetch(String q, Sort s, Tag t, int offset) throws IOException {
        Page<H> own = special(t, q, s, offset);
        if (own != null) {
            return own;
        }
        JsonObject o = env.http().json(searchUrl(q, s, t, offset)).getAsJsonObject();
        List<H> hits = new ArrayList<>();
        JsonElement arr = o.get("hits");
        if (arr != null && arr.isJsonArray()) {
            for (JsonElement e : arr.getAsJsonArray()) {
                hits.add(hit(e.getAsJsonObject()));
            }
        }
        JsonElement th = o.get("total_hits");
        int tot = th == null || th.isJsonNull() ? Math.max(0, offset) + hits.size() : th.getAsInt();
        return new Page<>(hits, tot);
    }

    static String text(JsonObject o, String key) {
        JsonElement e = o.get(key);
        return e == null || e.isJsonNull() ? "" : e.getAsString();
    }

    static String required(JsonObject o, String key) throws IOException {
        JsonElement e = o.get(key);
        if (e == null || e.isJsonNull()) {
            throw new IOException("hit without " + key);
        }
        return e.getAsString();
    }

    static long number(JsonObject o, String key) {
        JsonElement e = o.get(key);
        return e == null || e.isJsonNull() ? 0 : e.getAsLong();
    }

    // --- install ---

    public void install(H hit) {
        if (hit.state == BrowseHit.InstallState.WORKING || hit.state == BrowseHit.InstallState.DONE) {
            return;
        }
        hit.state = BrowseHit.InstallState.WORKING;
        hit.progress = 0;
        notifyListener();
        env.worker().execute(() -> {
            try {
                String name = installFile(hit);
                env.client().execute(() -> {
                    hit.state = BrowseHit.InstallState.DONE;
                    installedHere(hit, name);
                    notifyListener();
                });
            } catch (IOException | RuntimeException e) {
                LOG.warn("Ostrel " + logName + ": install of {} failed: {}", hit.title, e.getMessage());
                env.client().execute(() -> {
                    hit.state = BrowseHit.InstallState.FAILED;
                    notifyListener();
                });
            }
        });
    }

    /** Windows-unsafe characters replaced, trailing dots and spaces cut, device names defused. */
    public static String cleanFileName(String raw) {
        String s = raw == null ? "" : raw.replaceAll("[\\\\/:*?\"<>|]", "_");
        s = s.replaceAll("\\p{Cntrl}", "_");
        int end = s.length();
        while (end > 0 && (s.charAt(end - 1) == '.' || s.charAt(end - 1) == ' ')) {
            end--;
        }
        s = s.substring(0, end);
        if (s.isBlank()) {
            return "pack.zip";
        }
        if (RESERVED.matcher(s).matches()) {
            s = "_" + s;
        }
        return s;
    }

    PackFile lookup(H hit) throws IOException {
        String url = env.apiBase() + "/project/" + enc(hit.projectId) + "/version?game_versions="
                + enc("[\"" + env.gameVersion() + "\"]");
        JsonElement versions = env.http().json(url);
        if (versions.isJsonArray()) {
            for (JsonElement v : versions.getAsJsonArray()) {
                JsonElement files = v.isJsonObject() ? v.getAsJsonObject().get("files") : null;
                if (files == null || !files.isJsonArray() || files.getAsJsonArray().isEmpty()) {
                    continue;
                }
                JsonArray fa = files.getAsJsonArray();
                JsonObject chosen = fa.get(0).getAsJsonObject();
                for (JsonElement f : fa) {
                    JsonElement p = f.getAsJsonObject().get("primary");
                    if (p != null && p.isJsonPrimitive() && p.getAsBoolean()) {
                        chosen = f.getAsJsonObject();
                        break;
                    }
                }
                String sha = "";
                JsonElement h = chosen.get("hashes");
                if (h != null && h.isJsonObject()) {
                    sha = text(h.getAsJsonObject(), "sha512");
                }
                return new PackFile(cleanFileName(text(chosen, "filename")), text(chosen, "url"), sha,
                        number(chosen, "size"));
            }
        }
        throw new IOException("no downloadable file for " + env.gameVersion());
    }

    String installFile(H hit) throws IOException {
        PackFile f = lookup(hit);
        if (!PackHttp.onCdn(f.url())) {
            throw new IOException("refusing off-CDN download: " + f.url());
        }
        if (f.sha512().length() != 128 || !f.sha512().matches("[0-9a-fA-F]+")) {
            throw new IOException("Modrinth file has no usable sha512 to verify against");
        }
        Path dir = folder();
        Files.createDirectories(dir);
        Path target = dir.resolve(f.name());
        if (!target.normalize().getParent().equals(dir.normalize())) {
            throw new IOException("refusing file name " + f.name());
        }
        if (Files.isRegularFile(target)) {
            if (sha512(target).equalsIgnoreCase(f.sha512())) {
                return f.name();
            }
            LOG.info("Ostrel {}: {} differs from the published file, downloading it again", logName, f.name());
        }
        download(hit, f, target);
        return f.name();
    }

    static String sha512(Path file) throws IOException {
        MessageDigest md = digest();
        try (InputStream in = Files.newInputStream(file)) {
            byte[] buf = new byte[65536];
            int n;
            while ((n = in.read(buf)) > 0) {
                md.update(buf, 0, n);
            }
        }
        return HexFormat.of().formatHex(md.digest());
    }

    private static MessageDigest digest() {
        try {
            return MessageDigest.getInstance("SHA-512");
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException(e);
        }
    }

    /** The most a download may be: the size the site gives, never above the hard maximum. */
    static long cap(long apiSize) {
        return apiSize > 0 ? Math.min(apiSize, HARD_MAX_DOWNLOAD) : HARD_MAX_DOWNLOAD;
    }

    void download(H hit, PackFile f, Path target) throws IOException {
        Path part = target.resolveSibling(target.getFileName() + ".part");
        long cap = cap(f.size());
        try (PackHttp.Response r = env.http().open(f.url(), Duration.ofMinutes(5), PackHttp::onCdn,
                "refusing off-CDN download: ")) {
            if (r.status() != 200) {
                throw new IOException("download -> " + r.status());
            }
            long length = r.contentLength();
            if (length > cap) {
                throw new IOException("download of " + length + " bytes exceeds " + cap);
            }
            MessageDigest md = digest();
            long done = 0;
            int shown = -1;
            try (InputStream in = r.body(); OutputStream out = Files.newOutputStream(part)) {
                byte[] buf = new byte[65536];
                int n;
                while ((n = in.read(buf)) > 0) {
                    done += n;
                    if (done > cap) {
                        throw new IOException("download exceeds " + cap + " bytes");
                    }
                    md.update(buf, 0, n);
                    out.write(buf, 0, n);
                    if (length > 0) {
                        int pct = (int) (done * 100 / length);
                        if (pct != shown) {
                            shown = pct;
                            env.client().execute(() -> {
                                hit.progress = pct;
                                notifyListener();
                            });
                        }
                    }
                }
            }
            String actual = HexFormat.of().formatHex(md.digest());
            if (!actual.equalsIgnoreCase(f.sha512())) {
                throw new IOException("pack sha512 mismatch: expected " + f.sha512() + " got " + actual);
            }
            Files.move(part, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException | RuntimeException e) {
            Files.deleteIfExists(part);
            throw e;
        }
    }

    static String lower(String s) {
        return s.toLowerCase(Locale.ROOT);
    }
}
