package dev.ostrel.client.cosmetics.data;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.CosmeticsApi;
import dev.ostrel.client.avatar.AvatarScripts;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.bedrock.animation.AnimationLibrary;
import dev.ostrel.client.bedrock.geometry.BedrockGeometryParser;
import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.bedrock.geometry.RawGeometry;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.TextureRegistry;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.function.Function;

/** Turns cosmetic folders (the mod's own or a pack's) into pieces; a failing piece becomes a stub. */
public final class DataCosmeticLoader {
    private DataCosmeticLoader() {}

    public static final String ROOT = "/assets/brunde/cosmetics/";
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    public static List<String> indexedIds() {
        String path = ROOT + "index.json";
        try (InputStream in = DataCosmeticLoader.class.getResourceAsStream(path)) {
            if (in == null) {
                return List.of();
            }
            JsonObject o = JsonParser.parseString(new String(in.readAllBytes(), StandardCharsets.UTF_8))
                    .getAsJsonObject();
            List<String> ids = new ArrayList<>();
            for (JsonElement e : o.getAsJsonArray("cosmetics")) {
                ids.add(e.getAsString());
            }
            return ids;
        } catch (IOException | RuntimeException e) {
            LOG.warn("Ostrel data cosmetics: {} unreadable — {}", path, e.toString());
            return List.of();
        }
    }

    public static List<Cosmetic> fromJar() {
        List<Cosmetic> out = new ArrayList<>();
        for (String id : indexedIds()) {
            out.add(load(id, name -> resource(ROOT + id + "/" + name), Platform.get().textures()));
        }
        return out;
    }

    public static Cosmetic fromPack(String id, Map<String, byte[]> entries, TextureRegistry textures) {
        String prefix = ROOT.substring(1) + id + "/";
        return load(id, name -> entries.get(prefix + name), textures);
    }

    private static byte[] resource(String path) {
        try (InputStream in = DataCosmeticLoader.class.getResourceAsStream(path)) {
            return in == null ? null : in.readAllBytes();
        } catch (IOException e) {
            return null;
        }
    }

    /** Loads one piece; never throws except for an out-of-memory error. */
    public static Cosmetic load(String id, Function<String, byte[]> files, TextureRegistry textures) {
        String source = "cosmetics/" + id + "/cosmetic.json";
        CosmeticSlot slot = CosmeticSlot.HEAD;
        try {
            byte[] defBytes = files.apply("cosmetic.json");
            if (defBytes == null) {
                throw new IllegalStateException("no cosmetic.json");
            }
            CosmeticDescriptor def = CosmeticDescriptor.parse(new String(defBytes, StandardCharsets.UTF_8), source);
            slot = def.slot;
            if (!def.id.equals(id)) {
                throw new IllegalStateException("declares id '" + def.id + "' but lives in '" + id + "'");
            }
            byte[] geo = files.apply(def.geometryFile);
            if (geo == null) {
                throw new IllegalStateException("geometry " + def.geometryFile + " is missing");
            }
            String geoSource = "cosmetics/" + id + "/" + def.geometryFile;
            List<RawGeometry> all = BedrockGeometryParser.parse(new String(geo, StandardCharsets.UTF_8), geoSource);
            RawGeometry raw = def.geometryIdentifier == null ? all.get(0)
                    : BedrockGeometryParser.byIdentifier(all, def.geometryIdentifier);
            GeometryModel model = GeometryModel.of(raw);
            AvatarScripts scripts = AvatarScripts.shared();
            AnimationLibrary library = new AnimationLibrary(scripts.parser());
            for (String f : def.animationFiles) {
                byte[] a = files.apply(f);
                if (a != null) {
                    library.load(new String(a, StandardCharsets.UTF_8), "cosmetics/" + id + "/" + f);
                }
            }
            MolangExpr init = def.init == null || def.init.isBlank() ? null : scripts.compile(def.init);
            DataTextures tex = new DataTextures(textures);
            byte[] sheet = files.apply(def.textureFile);
            if (sheet == null) {
                throw new IllegalStateException("texture " + def.textureFile + " is missing");
            }
            List<String> frames = def.textureMeta == null ? List.of(tex.register(id, def.textureFile, sheet))
                    : tex.registerFrames(id, def.textureFile, sheet, model.textureHeight(), def.textureMeta.frametime(),
                            def.textureMeta.interpolate());
            List<String> emissive = null;
            if (def.emissiveFile != null) {
                byte[] em = files.apply(def.emissiveFile);
                if (em == null) {
                    LOG.warn("Ostrel data cosmetic {}: emissive {} is missing — drawing without it", id, def.emissiveFile);
                } else {
                    emissive = def.textureMeta == null ? List.of(tex.register(id, def.emissiveFile, em))
                            : tex.registerFrames(id, def.emissiveFile, em, model.textureHeight(),
                                    def.textureMeta.frametime(), def.textureMeta.interpolate());
                    if (emissive.size() != frames.size() && emissive.size() != 1) {
                        LOG.warn("Ostrel data cosmetic {}: emissive has {} frame(s), texture {} — the mask will show its "
                                + "first frame only", id, emissive.size(), frames.size());
                        emissive = List.of(emissive.get(0));
                    }
                }
            }
            if (!def.hideVanilla.isEmpty()) {
                LOG.info("Ostrel data cosmetic {}: compatibility.hide_vanilla {} — CAPE_LAYER follows from the BACK slot, "
                        + "HAT_LAYER from the HEAD slot", id, def.hideVanilla);
            }
            DataCosmetic piece = new DataCosmetic(def, raw, source, library, init, frames, emissive);
            LOG.info("Ostrel data cosmetic {} loaded — {} bones, {} quads, {} animation(s), {} option(s), {} texture "
                    + "frame(s), api {}", id, model.bones().size(), model.quadCount(), library.size(), def.options.size(),
                    frames.size(), CosmeticsApi.API_LEVEL);
            return piece;
        } catch (OutOfMemoryError oom) {
            throw oom;
        } catch (IOException | RuntimeException e) {
            LOG.error("Ostrel data cosmetic '{}' skipped: {}", id, e.getMessage());
            return new CosmeticStub(id, slot);
        }
    }
}
