package dev.ostrel.client.packs;

import com.google.gson.JsonObject;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;

/** The resource-pack browser. */
public final class ModrinthBrowse extends PackBrowser<ModrinthBrowse.Hit> {
    public static final List<Tag> TAGS = List.of(new Tag("Bedwars", null, "bedwars"), new Tag("PvP", null, "pvp"),
            new Tag("16x", "16x", null), new Tag("32x", "32x", null), new Tag("128x", "128x", null),
            new Tag("Realistic", "realistic", null), new Tag("Simplistic", "simplistic", null),
            new Tag("Themed", "themed", null));

    public static final class Hit extends BrowseHit {
        public Hit(String projectId, String title, String author, String description, String iconUrl,
                   long downloads) {
            super(projectId, title, author, description, iconUrl, downloads);
        }
    }

    public ModrinthBrowse(Env env) {
        super(env, "packs");
    }

    @Override
    public List<Tag> tags() {
        return TAGS;
    }

    @Override
    protected String projectType() {
        return "resourcepack";
    }

    @Override
    protected Hit hit(JsonObject o) {
        try {
            return new Hit(required(o, "project_id"), required(o, "title"), text(o, "author"),
                    text(o, "description"), text(o, "icon_url"), number(o, "downloads"));
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    @Override
    protected Path folder() {
        return env.target().resourcePackDir();
    }

    @Override
    protected void installedHere(Hit hit, String fileName) {
        Consumer<String> handler = installedHandler();
        if (handler != null) {
            handler.accept(fileName);
            return;
        }
        String id = "file/" + fileName;
        PackTarget t = env.target();
        if (t.reloadAvailable().contains(id) && !t.selectedPacks().contains(id)) {
            List<String> sel = new ArrayList<>(t.selectedPacks());
            sel.add(id);
            t.selectAndApply(sel);
        }
    }
}
