package dev.ostrel.client.packs;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.function.Consumer;

/** The shader-pack browser, with the list of packs known to work with Distant Horizons. */
public final class ShaderBrowse extends PackBrowser<ShaderBrowse.Hit> {
    public static final Tag DH_READY = new Tag("DH ready", null, null);
    public static final List<Tag> TAGS = List.of(new Tag("Realistic", "realistic", null),
            new Tag("Semi-realistic", "semi-realistic", null), new Tag("Vanilla-like", "vanilla-like", null),
            new Tag("Fantasy", "fantasy", null), new Tag("Cartoon", "cartoon", null),
            new Tag("Runs fast", "low", null), new Tag("Potato PC", "potato", null), DH_READY);

    public static final class Hit extends BrowseHit {
        public final String slug;
        public final boolean dhReady;
        public volatile String installedFile;
        final String published;

        public Hit(String projectId, String slug, String title, String author, String description, String iconUrl,
                   long downloads, String published) {
            super(projectId, title, author, description, iconUrl, downloads);
            this.slug = slug;
            this.dhReady = DhShaders.slugReady(slug);
            this.published = published;
        }
    }

    public ShaderBrowse(Env env) {
        super(env, "shaders");
    }

    @Override
    public List<Tag> tags() {
        return TAGS;
    }

    @Override
    protected String projectType() {
        return "shader";
    }

    @Override
    protected List<String> extraFacets() {
        return List.of("categories:iris");
    }

    @Override
    protected Hit hit(JsonObject o) {
        try {
            return new Hit(required(o, "project_id"), text(o, "slug"), required(o, "title"), text(o, "author"),
                    text(o, "description"), text(o, "icon_url"), number(o, "downloads"), "");
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /** The address of the DH-ready list: every slug of the table, in table order. */
    public String dhUrl() {
        JsonArray ids = new JsonArray();
        DhShaders.TABLE.keySet().forEach(ids::add);
        return env.apiBase() + "/projects?ids=" + enc(ids.toString());
    }

    @Override
    protected Page<Hit> special(Tag tag, String query, Sort sort, int offset) throws IOException {
        if (tag != DH_READY) {
            return null;
        }
        String q = lower(query.trim());
        List<Hit> hits = new ArrayList<>();
        for (JsonElement e : env.http().json(dhUrl()).getAsJsonArray()) {
            JsonObject o = e.getAsJsonObject();
            JsonElement gv = o.get("game_versions");
            boolean fits = false;
            if (gv != null && gv.isJsonArray()) {
                for (JsonElement v : gv.getAsJsonArray()) {
                    fits |= v.getAsString().equals(env.gameVersion());
                }
            }
            if (!fits) {
                continue;
            }
            String title = text(o, "title");
            String desc = text(o, "description");
            if (!q.isEmpty() && !lower(title).contains(q) && !lower(desc).contains(q)) {
                continue;
            }
            hits.add(new Hit(required(o, "id"), text(o, "slug"), title, "", desc, text(o, "icon_url"),
                    number(o, "downloads"), text(o, "published")));
        }
        if (sort == Sort.NEWEST) {
            hits.sort(Comparator.comparing((Hit h) -> h.published).reversed());
        } else if (sort == Sort.POPULAR) {
            hits.sort(Comparator.comparingLong((Hit h) -> h.downloads).reversed());
        }
        return new Page<>(hits, hits.size());
    }

    @Override
    protected Path folder() {
        return env.target().shaderPackDir();
    }

    @Override
    protected void installedHere(Hit hit, String fileName) {
        hit.installedFile = fileName;
        PackTarget t = env.target();
        t.selectShaderPack(fileName);
        if (!t.shadersOn()) {
            t.setShadersOn(true);
        }
        Consumer<String> handler = installedHandler();
        if (handler != null) {
            handler.accept(fileName);
        }
    }
}
