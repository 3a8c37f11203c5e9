package dev.ostrel.client.emotes.engine;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.bedrock.geometry.GeometryRenderer;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.ConcurrentHashMap;

/** Prop models for clip events: "namespace:path" or a bare path in "brunde", read from the class path once. */
public final class PropAssets {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final int MAX_ENTRIES = 512;

    public record Prop(GeometryModel model, GeometryRenderer renderer, String texture) {}

    private final Map<String, Optional<Prop>> cache = new ConcurrentHashMap<>();
    private final ClassLoader loader;

    public PropAssets(ClassLoader loader) {
        this.loader = loader;
    }

    public static String namespace(String id) {
        int c = id.indexOf(':');
        return c < 0 ? "brunde" : id.substring(0, c);
    }

    public static String path(String id) {
        int c = id.indexOf(':');
        return c < 0 ? id : id.substring(c + 1);
    }

    public static String geometryResource(String id) {
        return "assets/" + namespace(id) + "/emotes/props/" + path(id) + "/model.geo.json";
    }

    public static String textureId(String id) {
        return namespace(id) + ":emotes/props/" + path(id) + "/texture.png";
    }

    /** The prop, or empty when it is missing or unusable (each logged once). */
    public Optional<Prop> get(String id) {
        Optional<Prop> known = cache.get(id);
        if (known != null) {
            return known;
        }
        if (cache.size() >= MAX_ENTRIES) {
            return Optional.empty();
        }
        Optional<Prop> p = load(id);
        cache.put(id, p);
        return p;
    }

    private Optional<Prop> load(String id) {
        String res = geometryResource(id);
        String text;
        try (InputStream in = loader.getResourceAsStream(res)) {
            if (in == null) {
                LOG.warnOnce("prop-missing:" + id, "Ostrel emotes: prop '{}' has no model at {}", id, res);
                return Optional.empty();
            }
            text = new String(in.readAllBytes(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            LOG.warn("Ostrel emotes: prop '{}' unreadable: {}", id, e.getMessage());
            return Optional.empty();
        }
        try {
            GeometryModel model = GeometryModel.load(text, res);
            return Optional.of(new Prop(model, new GeometryRenderer(model), textureId(id)));
        } catch (RuntimeException e) {
            LOG.warn("Ostrel emotes: prop '{}' unusable: {}", id, e.getMessage());
            return Optional.empty();
        }
    }
}
