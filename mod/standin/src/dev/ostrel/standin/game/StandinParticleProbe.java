package dev.ostrel.standin.game;

import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.GeometryCosmetic;
import dev.ostrel.client.api.cosmetics.TickingCosmetic;
import dev.ostrel.client.api.cosmetics.WearerState;
import dev.ostrel.client.bedrock.particle.ParticleEffects;
import dev.ostrel.client.cosmetics.CosmeticsCatalog;
import dev.ostrel.client.cosmetics.CosmeticsManager;
import dev.ostrel.client.cosmetics.Loadout;
import dev.ostrel.client.cosmetics.data.DataCosmetic;
import dev.ostrel.client.cosmetics.data.DataCosmeticLoader;
import dev.ostrel.client.cosmetics.particle.Particles;
import dev.ostrel.client.platform.CustomGeometry;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.Platform;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import javax.imageio.ImageIO;

/**
 * Test probes for the cosmetic particles in the loaded game: a code piece that spawns one of the mod's
 * particles above its wearer's head each tick, and a data piece (the sample lantern hat) whose hat bone
 * hangs a steady ember effect. The frames are drawn by {@link StandinPlayerRenderProbe#frame}.
 */
public final class StandinParticleProbe {
    private StandinParticleProbe() {}

    private static int spawned;
    private static int refused;

    /**
     * The local player wearing a back piece that, each client tick, asks for a spark 1.5 blocks over its
     * wearer's feet, rising; counts the spawns the guarded path took and refused.
     */
    public static void wearSparkler() {
        Sparkler piece = new Sparkler();
        CosmeticsCatalog.get().installBuiltinData(List.of(piece));
        CosmeticsManager.setEquipped(Loadout.of(Map.of(CosmeticSlot.BACK, piece.id())));
    }

    public static int spawned() {
        return spawned;
    }

    public static int refused() {
        return refused;
    }

    /** Whether there is a level to spawn into (none out of a world). */
    public static boolean hasLevel() {
        return Particles.level() != null;
    }

    private static final class Sparkler implements GeometryCosmetic, TickingCosmetic {
        @Override
        public String id() {
            return "probe_sparkler";
        }

        @Override
        public CosmeticSlot slot() {
            return CosmeticSlot.BACK;
        }

        @Override
        public void submit(CustomGeometry.Pose pose, CustomGeometry.Collector collector, int packedLight,
                WearerState state) {}

        @Override
        public void tick(LevelView.PlayerView player, LevelView level) {
            if (Particles.add("brunde:spark", player.x(), player.y() + 1.5, player.z(), 0, 0.05, 0)) {
                spawned++;
            } else {
                refused++;
            }
        }
    }

    private static final String EMBER_HAT = "probe_ember_hat";

    /** The local player wearing the sample lantern hat with a steady ember effect on its hat bone. */
    public static void wearEmberHat() {
        ParticleEffects.register("embers", ParticleEffects.parse(sample("embers.particle.json"), "embers.particle.json"));
        Map<String, byte[]> files = new HashMap<>();
        files.put("cosmetic.json", ("{\"id\":\"" + EMBER_HAT + "\",\"slot\":\"head\",\"particles\":{\"glow\":"
                + "{\"effect\":\"embers\",\"bone\":\"hat\",\"when\":\"1\"}}}").getBytes(StandardCharsets.UTF_8));
        files.put("model.geo.json", sample("lantern_hat.geo.json").getBytes(StandardCharsets.UTF_8));
        files.put("model.animation.json", sample("lantern_hat.animation.json").getBytes(StandardCharsets.UTF_8));
        files.put("texture.png", png(64, 32));
        DataCosmetic hat = (DataCosmetic) DataCosmeticLoader.load(EMBER_HAT, files::get, Platform.get().textures());
        CosmeticsCatalog.get().installBuiltinData(List.of(hat));
        CosmeticsManager.setEquipped(Loadout.of(Map.of(CosmeticSlot.HEAD, EMBER_HAT)));
        emberHat = hat;
    }

    private static DataCosmetic emberHat;

    /** The live emitters of the ember hat on the local player. */
    public static int emberEmitters() {
        return emberHat.emitterCount(net.minecraft.client.Minecraft.getInstance().player.getId());
    }

    /** A sample file of the mod's tests (mod/test/data/bedrock). */
    private static String sample(String name) {
        try {
            return Files.readString(Path.of(System.getProperty("modtest.modDir"), "test/data/bedrock", name));
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    private static byte[] png(int w, int h) {
        try {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            ImageIO.write(new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB), "png", out);
            return out.toByteArray();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }
}
