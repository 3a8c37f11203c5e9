package dev.ostrel.client.fabric;

import dev.ostrel.client.base.VersionMatch;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteModel;
import dev.ostrel.client.emotes.engine.EmoteRenderState;
import dev.ostrel.client.platform.LogPort;
import java.lang.ref.WeakReference;
import java.util.Collections;
import java.util.Map;
import java.util.WeakHashMap;
import net.minecraft.client.model.HumanoidModel;
import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.client.model.player.PlayerModel;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.entity.player.Player;

/**
 * The game's humanoid models as the emote engine poses them. Each model gets one adapter for its life
 * (the engine keeps per-model state, such as the parts it hid, keyed by the adapter): the model's root
 * and its head, body, arms and legs, read and written through the parts' own pose fields. Which player a
 * render state belongs to is noted where the level extracts an entity's state, as no member of the
 * state names its entity: render states are keyed by identity and dropped with them. A state no player
 * was extracted into (another entity, a preview inside a screen) poses nothing.
 *
 * <p>The player's skin model is a {@link PlayerModel} that a renderer holds as its own model; the
 * player's armour models are player models too, but no renderer holds them, so they follow the emote
 * without being the skin.
 *
 * <p>On 26.1 all seven parts are posed in full. Later games are posed only where a source for them shows
 * the members: the root, the arms and the legs, by pivot and rotation; the head and the body stay as the
 * game posed them, no part is scaled or hidden.
 */
final class FabricEmoteModels implements EmoteEngine.GameModels {
    private final boolean full;
    private final Map<Object, Stamp> stamps = Collections.synchronizedMap(new WeakHashMap<>());
    private final Map<Object, Adapter> adapters = Collections.synchronizedMap(new WeakHashMap<>());
    private final Map<Object, Boolean> rendererModels = Collections.synchronizedMap(new WeakHashMap<>());

    FabricEmoteModels(boolean full) {
        this.full = full;
    }

    /** The line logged once on a game whose models are posed in part. */
    static final String PARTLY = "Ostrel: emotes move the player's root, arms and legs only on this game (the head,"
            + " the body and the parts' scale and visibility stay as the game posed them)";

    /** Binds the engine to the game's models; {@code gameVersion} decides how much of them is posed. */
    static void install(String gameVersion, LogPort log) {
        boolean full = VersionMatch.startsWith(gameVersion, "26.1");
        EmoteEngine.bindGameModels(new FabricEmoteModels(full));
        if (!full) {
            log.log("ostrel", LogPort.Level.INFO, PARTLY, null);
        }
    }

    @Override
    public void extracted(Object entity, Object renderState, float partialTick) {
        if (!(entity instanceof Player player)) {
            return;
        }
        Stamp s = stamps.get(renderState);
        if (s == null) {
            s = new Stamp();
            stamps.put(renderState, s);
        }
        s.of(player, partialTick);
    }

    @Override
    public void rendererModel(Object gameModel) {
        if (gameModel instanceof PlayerModel) {
            rendererModels.put(gameModel, Boolean.TRUE);
        }
    }

    @Override
    public EmoteModel model(Object gameModel, Object renderState) {
        if (!(gameModel instanceof HumanoidModel<?> humanoid)) {
            return null;
        }
        Adapter a = adapters.get(gameModel);
        if (a == null) {
            a = new Adapter(humanoid);
            adapters.put(gameModel, a);
        }
        if (renderState != null) {
            a.state = stamps.get(renderState);
        }
        return a;
    }

    /** Whose a render state is: the entity's id and age at the frame's partial tick. */
    private static final class Stamp implements EmoteRenderState {
        private int id;
        private float age;
        private float partialTick;

        void of(Entity e, float partial) {
            id = e.getId();
            age = e.tickCount + partial;
            partialTick = partial;
        }

        @Override public int entityId() { return id; }
        @Override public float ageInTicks() { return age; }
        @Override public float partialTick() { return partialTick; }
        @Override public boolean slim() { return false; }
    }

    private final class Adapter implements EmoteModel {
        private final WeakReference<HumanoidModel<?>> model;
        private final boolean playerModel;
        private final EmoteModel.Part[] parts;
        private volatile Stamp state;

        Adapter(HumanoidModel<?> m) {
            model = new WeakReference<>(m);
            playerModel = m instanceof PlayerModel;
            parts = new EmoteModel.Part[] {new Limb(m.root(), full), full ? new Limb(m.head, true) : new Inert(),
                full ? new Limb(m.body, true) : new Inert(), new Limb(m.rightArm, full),
                new Limb(m.leftArm, full), new Limb(m.rightLeg, full), new Limb(m.leftLeg, full)};
        }

        @Override
        public EmoteModel.Part part(int index) {
            return parts[index];
        }

        @Override
        public boolean isPlayerSkinModel() {
            Object m = model.get();
            return playerModel && m != null && rendererModels.containsKey(m);
        }

        @Override
        public boolean emoteLayersDraw() {
            Object m = model.get();
            return m != null && EmoteEngine.layersOn(m);
        }

        @Override
        public EmoteRenderState state() {
            return state;
        }
    }

    /** A game part: pivot and rotation, and with {@code full} its scale and visibility too. */
    private static final class Limb implements EmoteModel.Part {
        private final ModelPart p;
        private final boolean full;

        Limb(ModelPart p, boolean full) {
            this.p = p;
            this.full = full;
        }

        @Override public float x() { return p.x; }
        @Override public float y() { return p.y; }
        @Override public float z() { return p.z; }
        @Override public float xRot() { return p.xRot; }
        @Override public float yRot() { return p.yRot; }
        @Override public float zRot() { return p.zRot; }
        @Override public float xScale() { return full ? p.xScale : 1; }
        @Override public float yScale() { return full ? p.yScale : 1; }
        @Override public float zScale() { return full ? p.zScale : 1; }

        @Override
        public void set(float x, float y, float z, float xRot, float yRot, float zRot, float xScale, float yScale,
                float zScale) {
            p.x = x;
            p.y = y;
            p.z = z;
            p.xRot = xRot;
            p.yRot = yRot;
            p.zRot = zRot;
            if (full) {
                p.xScale = xScale;
                p.yScale = yScale;
                p.zScale = zScale;
            }
        }

        @Override public boolean visible() { return !full || p.visible; }

        @Override
        public void setVisible(boolean visible) {
            if (full) {
                p.visible = visible;
            }
        }
    }

    /** A part left as the game posed it: it reads the rest pose and takes nothing. */
    private static final class Inert implements EmoteModel.Part {
        @Override public float x() { return 0; }
        @Override public float y() { return 0; }
        @Override public float z() { return 0; }
        @Override public float xRot() { return 0; }
        @Override public float yRot() { return 0; }
        @Override public float zRot() { return 0; }
        @Override public float xScale() { return 1; }
        @Override public float yScale() { return 1; }
        @Override public float zScale() { return 1; }
        @Override public void set(float x, float y, float z, float xRot, float yRot, float zRot, float xScale,
                float yScale, float zScale) {}
        @Override public boolean visible() { return true; }
        @Override public void setVisible(boolean visible) {}
    }
}
