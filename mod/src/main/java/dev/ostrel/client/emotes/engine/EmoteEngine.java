package dev.ostrel.client.emotes.engine;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.bedrock.particle.ParticleEffect;
import dev.ostrel.client.bedrock.particle.ParticleEffects;
import dev.ostrel.client.emotes.BuiltinEmotes;
import dev.ostrel.client.emotes.Emote;
import dev.ostrel.client.emotes.EmoteCatalog;
import dev.ostrel.client.emotes.EmoteData;
import dev.ostrel.client.emotes.EmoteLink;
import dev.ostrel.client.emotes.anim.EmoteClip;
import dev.ostrel.client.emotes.anim.EmoteEasing;
import dev.ostrel.client.emotes.anim.EmotePose;
import dev.ostrel.client.emotes.rig.RigVanillaPose;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.WeakHashMap;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.Consumer;
import java.util.function.Function;
import java.util.function.LongSupplier;
import java.util.function.Supplier;

/**
 * Plays emotes on the local player (ending or cancelling them, walking for auto-walk emotes, third-person
 * camera while playing) and poses every player model each frame, first-generation or clip-driven.
 */
public final class EmoteEngine {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final int BLEND_IN = 3, BLEND_OUT = 5, GRACE = 2, PREVIEW_REST = 14, WHEEL_SLOTS = 8;
    public static final double MOVE_CANCEL_SQ = 0.0025, BUSY_FALL = 1.5;
    static final int UNSET = Integer.MIN_VALUE;

    private final EmoteCatalog catalog;
    private final EmoteData data;
    private final RemoteEmotes remote;
    private final EmoteHost host;
    private final EmoteLink link;
    private final PropAssets props;
    private final Function<String, Optional<ParticleEffect>> effects;

    private Emote active;
    private int startAge = UNSET, stopAge = UNSET;
    private boolean cameraSwitched;
    private double baseX, baseZ;
    private boolean swingWarned;

    private final Map<Integer, EmoteAvatar> avatars = new ConcurrentHashMap<>();
    private final Map<Integer, Emote> previews = new ConcurrentHashMap<>();
    private final Map<Integer, Integer> previewStart = new ConcurrentHashMap<>();
    private final Map<EmoteModel, Integer> hidden = Collections.synchronizedMap(new WeakHashMap<>());
    private final Set<Integer> nonFiniteLogged = ConcurrentHashMap.newKeySet();
    private final EmotePose samplePose = new EmotePose();
    private int sampleEntity = UNSET;
    private float sampleAge = Float.NaN, sampleWeight;
    private final float[] captureBuf = new float[RigVanillaPose.FLOATS];

    private Supplier<String> wheelStore = () -> null;
    private Consumer<String> wheelSave = s -> {};
    private String wheelText;
    private List<Emote> wheelCache;

    /** A layer hook told after each pose: the entity-model mod hand-off recaptures its biped pose there. */
    public interface LayerPoseListener {
        void posed(EmoteModel model, EmoteRenderState state);
    }

    private LayerPoseListener layerListener = (m, s) -> {};

    public EmoteEngine(EmoteHost host, EmoteLink link, LongSupplier clockMs, boolean v2probe) {
        this.host = host;
        this.link = link;
        EmoteData[] holder = new EmoteData[1];
        this.catalog = new EmoteCatalog(id -> (pose, t) -> holder[0].choreography(id).pose(pose, t));
        this.data = new EmoteData(catalog, link, clockMs, v2probe);
        holder[0] = data;
        this.remote = new RemoteEmotes(catalog, data::ensure, clockMs);
        this.props = new PropAssets(EmoteEngine.class.getClassLoader());
        this.effects = ParticleEffects::loadQuietly;
    }

    public EmoteCatalog catalog() {
        return catalog;
    }

    public EmoteData data() {
        return data;
    }

    public RemoteEmotes remote() {
        return remote;
    }

    public void setWheelStore(Supplier<String> load, Consumer<String> save) {
        wheelStore = load;
        wheelSave = save;
        wheelText = null;
        wheelCache = null;
    }

    public void setLayerPoseListener(LayerPoseListener l) {
        layerListener = l == null ? (m, s) -> {} : l;
    }

    // ---- the local emote ----

    public Emote active() {
        return active;
    }

    public boolean stopping() {
        return active != null && stopAge != UNSET;
    }

    public boolean cameraSwitched() {
        return cameraSwitched;
    }

    private static boolean busy(EmoteHost.Actor p) {
        return p.usingItem() || p.riding() || p.gliding() || p.sleeping() || p.swimming() || p.underWater()
                || p.fallDistance() > BUSY_FALL;
    }

    public void play(Emote emote) {
        EmoteHost.Actor p = host.localPlayer();
        if (emote == null || p == null) {
            return;
        }
        if (busy(p)) {
            LOG.info("Ostrel emote: {} not started (player is busy)", emote.id());
            return;
        }
        if (!emote.autoWalk()) {
            host.releaseKey(EmoteHost.Key.FORWARD);
        }
        for (EmoteHost.Key k : new EmoteHost.Key[] {EmoteHost.Key.BACK, EmoteHost.Key.LEFT, EmoteHost.Key.RIGHT,
            EmoteHost.Key.JUMP, EmoteHost.Key.SNEAK, EmoteHost.Key.SPRINT}) {
            host.releaseKey(k);
        }
        host.countEmote();
        data.ensure(emote.id());
        active = emote;
        startAge = p.tickCount();
        stopAge = UNSET;
        baseX = p.x();
        baseZ = p.z();
        if (emote.autoWalk()) {
            host.drainClicks(EmoteHost.Key.FORWARD);
            host.holdKey(EmoteHost.Key.FORWARD);
        }
        if (host.firstPerson()) {
            host.setThirdPersonBehind();
            cameraSwitched = true;
        }
        link.publishEmote(emote.id());
        LOG.info("Ostrel emote: playing {}", emote.id());
    }

    public void stop() {
        EmoteHost.Actor p = host.localPlayer();
        if (active == null || stopAge != UNSET) {
            return;
        }
        stopAge = p == null ? startAge : p.tickCount();
        if (active.autoWalk()) {
            host.releaseKey(EmoteHost.Key.FORWARD);
        }
        link.publishEmote(null);
    }

    private void end() {
        active = null;
        startAge = stopAge = UNSET;
        if (cameraSwitched && host.thirdPersonBehind()) {
            host.setFirstPerson();
        }
        cameraSwitched = false;
    }

    /** The end of a client tick: the local emote, other players' runs, then the clip avatars. */
    public void tick() {
        localTick();
        remote.tick(host);
        avatarTick();
    }

    private void localTick() {
        if (active == null) {
            return;
        }
        EmoteHost.Actor p = host.localPlayer();
        if (p == null || !host.hasLevel()) {
            if (active.autoWalk()) {
                host.releaseKey(EmoteHost.Key.FORWARD);
            }
            active = null;
            startAge = stopAge = UNSET;
            cameraSwitched = false;
            link.publishEmote(null);
            return;
        }
        int now = p.tickCount();
        if (stopAge != UNSET) {
            if (now - stopAge > BLEND_OUT) {
                end();
            }
            return;
        }
        boolean walk = active.autoWalk();
        EmoteHost.Key[] moves = {EmoteHost.Key.BACK, EmoteHost.Key.LEFT, EmoteHost.Key.RIGHT, EmoteHost.Key.JUMP,
            EmoteHost.Key.SNEAK};
        if (now - startAge < GRACE) {
            for (EmoteHost.Key k : moves) {
                host.releaseKey(k);
                host.drainClicks(k);
            }
            host.releaseKey(EmoteHost.Key.SPRINT);
            if (!walk) {
                host.releaseKey(EmoteHost.Key.FORWARD);
                host.drainClicks(EmoteHost.Key.FORWARD);
            }
            baseX = p.x();
            baseZ = p.z();
            if (walk) {
                host.holdKey(EmoteHost.Key.FORWARD);
            }
            return;
        }
        boolean moved = false;
        for (EmoteHost.Key k : moves) {
            moved |= host.drainClicks(k) > 0;
        }
        if (!walk) {
            moved |= host.drainClicks(EmoteHost.Key.FORWARD) > 0;
            double dx = p.x() - baseX, dz = p.z() - baseZ;
            moved |= dx * dx + dz * dz > MOVE_CANCEL_SQ;
        }
        baseX = p.x();
        baseZ = p.z();
        Boolean swing = p.swinging();
        if (swing == null && !swingWarned) {
            swingWarned = true;
            LOG.warn("Ostrel: no swing accessor on this drop — emotes ignore arm swings");
        }
        boolean ended = !active.loops() && now - startAge >= active.durationTicks();
        if (moved || Boolean.TRUE.equals(swing) || p.usingItem() || p.hurt() || p.riding() || p.gliding()
                || p.sleeping() || p.swimming() || p.underWater() || p.fallDistance() > BUSY_FALL || ended) {
            stop();
            return;
        }
        if (walk) {
            if (host.drainClicks(EmoteHost.Key.FORWARD) > 0) {
                stop();
                return;
            }
            host.holdKey(EmoteHost.Key.FORWARD);
            host.releaseKey(EmoteHost.Key.SPRINT);
            host.stopSprinting();
        }
    }

    private void avatarTick() {
        Set<Integer> synced = new HashSet<>();
        EmoteHost.Actor p = host.localPlayer();
        if (active != null && p != null) {
            EmoteClip clip = data.clip(active.id());
            if (clip != null) {
                EmoteAvatar a = sync(p.entityId(), clip, Math.max(0, p.tickCount() - startAge), stopAge != UNSET);
                a.place(p.x(), p.y(), p.z(), p.bodyYaw());
                synced.add(p.entityId());
            }
        }
        for (RemoteEmotes.Run run : remote.active()) {
            EmoteClip clip = data.clip(run.emote.id());
            EmoteHost.Actor rp = host.player(run.player);
            if (clip == null || rp == null || !run.hasStartAge()) {
                continue;
            }
            EmoteAvatar a = sync(run.entityId(), clip, Math.max(0, rp.tickCount() - run.startAge()), run.stopping());
            a.place(rp.x(), rp.y(), rp.z(), rp.bodyYaw());
            synced.add(run.entityId());
        }
        for (Map.Entry<Integer, Emote> e : previews.entrySet()) {
            EmoteClip clip = data.clip(e.getValue().id());
            if (clip == null) {
                continue;
            }
            EmoteAvatar a = sync(e.getKey(), clip, 0, false);
            a.unplace();
            synced.add(e.getKey());
            if (a.player().atEnd() && a.player().ticks() >= clip.length() + PREVIEW_REST) {
                a.start(clip, 0);
            }
        }
        boolean level = host.hasLevel();
        for (Map.Entry<Integer, EmoteAvatar> e : new ArrayList<>(avatars.entrySet())) {
            EmoteAvatar a = e.getValue();
            boolean isSynced = synced.contains(e.getKey());
            if (!level && !previews.containsKey(e.getKey())) {
                avatars.remove(e.getKey());
                continue;
            }
            if (!isSynced && a.playing() && !a.player().stopping()) {
                a.stop();
            }
            a.tick();
            if (!isSynced && a.finished()) {
                avatars.remove(e.getKey());
            }
        }
    }

    private EmoteAvatar sync(int entityId, EmoteClip clip, int elapsed, boolean stopping) {
        EmoteAvatar a = avatars.computeIfAbsent(entityId, id -> new EmoteAvatar(id, props, effects));
        EmoteClip current = a.player().clip();
        if (current != clip) {
            if (!stopping) {
                a.start(clip, elapsed);
            }
        } else if (stopping) {
            if (!a.player().stopping()) {
                a.stop();
            }
        } else if (a.player().stopping()) {
            a.start(clip, elapsed);
        }
        return a;
    }

    // ---- queries for other parts ----

    public boolean drivesPlayer(EmoteHost.Actor player) {
        if (player == null) {
            return false;
        }
        EmoteHost.Actor local = host.localPlayer();
        if (local != null && local.entityId() == player.entityId() && active != null) {
            return true;
        }
        return remote.forState(player.entityId()) != null;
    }

    public float emoteTicks(EmoteHost.Actor player) {
        if (player == null) {
            return 0;
        }
        EmoteHost.Actor local = host.localPlayer();
        if (local != null && local.entityId() == player.entityId() && active != null) {
            return Math.max(0, player.tickCount() - startAge);
        }
        RemoteEmotes.Run r = remote.forState(player.entityId());
        return r != null && r.hasStartAge() ? Math.max(0, player.tickCount() - r.startAge()) : 0;
    }

    public EmoteAvatar v2Avatar(int entityId) {
        return avatars.get(entityId);
    }

    public boolean ownsV2(EmoteRenderState state) {
        EmoteAvatar a = state == null ? null : avatars.get(state.entityId());
        return a != null && a.playing();
    }

    public void setPreview(int previewId, Emote emote) {
        if (emote == null) {
            previews.remove(previewId);
        } else {
            previews.put(previewId, emote);
            data.ensure(emote.id());
        }
    }

    public void clearPreviews() {
        previews.clear();
    }

    // ---- first-generation sampling ----

    private static float smooth(float x) {
        return EmoteEasing.smooth(x);
    }

    /** The first-generation pose of a render state into out; returns its weight (0 when none poses it). */
    public float sample(EmoteRenderState state, EmotePose out) {
        float w = sampleCached(state);
        if (w > 0 && out != null && out != samplePose) {
            copy(samplePose, out);
        }
        return w;
    }

    private float sampleCached(EmoteRenderState state) {
        if (state == null) {
            return 0;
        }
        int id = state.entityId();
        float age = state.ageInTicks();
        if (id == sampleEntity && age == sampleAge) {
            return sampleWeight;
        }
        sampleEntity = id;
        sampleAge = age;
        sampleWeight = computeSample(state, id, age);
        return sampleWeight;
    }

    private float computeSample(EmoteRenderState state, int id, float age) {
        if (ownsV2(state)) {
            return 0;
        }
        Emote emote = null;
        float t = 0, w = 0;
        Emote preview = previews.get(id);
        EmoteHost.Actor local = host.localPlayer();
        RemoteEmotes.Run run;
        if (preview != null) {
            emote = preview;
            t = preview.loops() ? age : age % (preview.durationTicks() + PREVIEW_REST);
            w = 1;
        } else if (local != null && local.entityId() == id && active != null) {
            emote = active;
            float now = age;
            t = now - startAge;
            w = smooth(t / BLEND_IN);
            if (stopAge != UNSET) {
                w *= 1 - smooth((now - stopAge) / BLEND_OUT);
            }
        } else if ((run = remote.forState(id)) != null && run.hasStartAge()) {
            emote = run.emote;
            t = age - run.startAge();
            w = smooth(t / BLEND_IN);
            if (run.stopping()) {
                w *= 1 - smooth((age - run.stopAge()) / BLEND_OUT);
            }
        }
        if (emote == null || w <= 0.001f) {
            return 0;
        }
        samplePose.reset(state.slim());
        emote.pose(samplePose, Math.max(0, t));
        return w;
    }

    static void copy(EmotePose a, EmotePose b) {
        for (int part = 0; part < 6; part++) {
            for (int f = 0; f < 6; f++) {
                b.set(part, f, a.get(part, f));
            }
        }
        b.dropY = a.dropY;
        b.rArmBend = a.rArmBend;
        b.lArmBend = a.lArmBend;
        b.rLegBend = a.rLegBend;
        b.lLegBend = a.lLegBend;
    }

    // ---- posing models ----

    private static final int[] LIMBS = {EmoteModel.RIGHT_ARM, EmoteModel.LEFT_ARM, EmoteModel.RIGHT_LEG,
        EmoteModel.LEFT_LEG};
    private static final int[] BODY_PARTS = {EmoteModel.HEAD, EmoteModel.BODY, EmoteModel.RIGHT_ARM,
        EmoteModel.LEFT_ARM, EmoteModel.RIGHT_LEG, EmoteModel.LEFT_LEG};

    private void hide(EmoteModel model, int[] parts) {
        int mask = hidden.getOrDefault(model, 0);
        for (int p : parts) {
            model.part(p).setVisible(false);
            mask |= 1 << p;
        }
        hidden.put(model, mask);
    }

    /** Poses a humanoid model for a player render state. */
    public void apply(EmoteModel model, EmoteRenderState state) {
        if (model == null || state == null) {
            return;
        }
        Integer mask = hidden.remove(model);
        if (mask != null) {
            for (int p = 0; p < 7; p++) {
                if ((mask & (1 << p)) != 0) {
                    model.part(p).setVisible(true);
                }
            }
        }
        EmoteAvatar avatar = avatars.get(state.entityId());
        if (avatar != null && avatar.playing()) {
            avatar.evaluate(state.partialTick());
            if (avatar.poseFinite()) {
                float[] s = avatar.vanillaPose();
                for (int p = 0; p < 7; p++) {
                    int o = p * 9;
                    model.part(p).set(s[o], s[o + 1], s[o + 2], s[o + 3], s[o + 4], s[o + 5], s[o + 6], s[o + 7],
                            s[o + 8]);
                }
                if (model.isPlayerSkinModel() && model.emoteLayersDraw()) {
                    hide(model, BODY_PARTS);
                }
            }
            return;
        }
        float w = sampleCached(state);
        if (w <= 0.001f) {
            return;
        }
        EmotePose pose = samplePose;
        if (!pose.finite()) {
            if (nonFiniteLogged.size() < 64 && nonFiniteLogged.add(state.entityId())) {
                LOG.warn("Ostrel emotes: pose for avatar {} is not finite — the vanilla body is left alone for this frame",
                        state.entityId());
            }
            return;
        }
        for (int part = 0; part < 6; part++) {
            EmoteModel.Part m = model.part(BODY_PARTS[part]);
            float rx = lerp(w, m.xRot(), pose.get(part, 0));
            float ry = lerp(w, m.yRot(), pose.get(part, 1));
            float rz = lerp(w, m.zRot(), pose.get(part, 2));
            float x = lerp(w, m.x(), pose.get(part, 3));
            float y = lerp(w, m.y(), pose.get(part, 4) + pose.dropY);
            float z = lerp(w, m.z(), pose.get(part, 5));
            m.set(x, y, z, rx, ry, rz, m.xScale(), m.yScale(), m.zScale());
        }
        if (pose.hasBends() && w > 0.02f && model.isPlayerSkinModel() && model.emoteLayersDraw()) {
            hide(model, LIMBS);
        }
    }

    private static float lerp(float w, float a, float b) {
        return a + (b - a) * w;
    }

    /** Captures the model's own pose as the clip's blend base, then poses it. */
    public void applyBase(EmoteModel model, EmoteRenderState state) {
        if (model == null || state == null) {
            return;
        }
        EmoteAvatar avatar = avatars.get(state.entityId());
        if (avatar != null && avatar.playing() && model.isPlayerSkinModel()) {
            for (int p = 0; p < 7; p++) {
                EmoteModel.Part m = model.part(p);
                int o = p * 9;
                captureBuf[o] = m.x();
                captureBuf[o + 1] = m.y();
                captureBuf[o + 2] = m.z();
                captureBuf[o + 3] = m.xRot();
                captureBuf[o + 4] = m.yRot();
                captureBuf[o + 5] = m.zRot();
                captureBuf[o + 6] = m.xScale();
                captureBuf[o + 7] = m.yScale();
                captureBuf[o + 8] = m.zScale();
            }
            avatar.captureBase(captureBuf);
        }
        apply(model, state);
    }

    /** Before each render layer: the emote pose again, then the hand-off hears of it when an emote poses the player. */
    public void assertLayerPose(EmoteModel model, EmoteRenderState state) {
        apply(model, state);
        if (state != null && (ownsV2(state) || sampleCached(state) > 0.001f)) {
            layerListener.posed(model, state);
        }
    }

    /** Whether an emote poses this state this frame (a playing clip or a first-generation weight). */
    public boolean poses(EmoteRenderState state) {
        return ownsV2(state) || sampleCached(state) > 0.001f;
    }

    private volatile boolean armorLogged;

    /**
     * At the end of every player model's pose setup: the cape model takes the parent pose's root and body
     * (tilted forward when the entity-model mod drives the player), equipment models the root only.
     */
    public void armorRidesBodyRoot(EmoteModel model, EmoteRenderState state, boolean capeModel,
            boolean entityModelDrives, float walkSpeed) {
        if (model == null || state == null || (!capeModel && model.isPlayerSkinModel())) {
            return;
        }
        float[] pose = state.parentPose();
        if (pose == null || pose.length < RigVanillaPose.FLOATS || !RigVanillaPose.finite(pose)) {
            return;
        }
        setPart(model, pose, EmoteModel.ROOT, 0);
        if (capeModel) {
            float tilt = entityModelDrives ? (float) Math.toRadians(3 + 20 * Math.min(walkSpeed, 1)) : 0;
            setPart(model, pose, EmoteModel.BODY, tilt);
        }
        if (!armorLogged) {
            armorLogged = true;
            LOG.info("Ostrel armor: riding the body root (mechanism live)");
        }
    }

    private static void setPart(EmoteModel model, float[] s, int part, float extraX) {
        int o = part * 9;
        model.part(part).set(s[o], s[o + 1], s[o + 2], s[o + 3] + extraX, s[o + 4], s[o + 5], s[o + 6], s[o + 7],
                s[o + 8]);
    }

    // ---- the wheel ----

    public List<Emote> wheel() {
        String text = wheelStore.get();
        if (wheelCache != null && java.util.Objects.equals(text, wheelText)) {
            return wheelCache;
        }
        LinkedHashSet<String> ids = new LinkedHashSet<>();
        if (text != null) {
            for (String s : text.split(",")) {
                String id = s.trim();
                if (ids.size() < WHEEL_SLOTS && catalog.byId(id) != null && catalog.available(id)) {
                    ids.add(id);
                }
            }
        } else {
            for (String id : BuiltinEmotes.DEFAULT_WHEEL) {
                if (ids.size() < WHEEL_SLOTS && catalog.byId(id) != null && catalog.available(id)) {
                    ids.add(id);
                }
            }
            for (Emote e : catalog.all()) {
                if (ids.size() < WHEEL_SLOTS && catalog.available(e.id())) {
                    ids.add(e.id());
                }
            }
        }
        List<Emote> out = new ArrayList<>();
        for (String id : ids) {
            out.add(catalog.byId(id));
        }
        wheelText = text;
        wheelCache = Collections.unmodifiableList(out);
        return wheelCache;
    }

    /** A wheel slot chosen: plays it. */
    public void onWheel(Emote emote) {
        play(emote);
    }

    /** Removes an emote from the wheel, or appends it (dropping the last when the wheel is full). */
    public void toggleWheel(Emote emote) {
        if (emote == null) {
            return;
        }
        List<String> ids = new ArrayList<>();
        for (Emote e : wheel()) {
            ids.add(e.id());
        }
        if (ids.contains(emote.id())) {
            ids.remove(emote.id());
        } else {
            if (!catalog.available(emote.id())) {
                return;
            }
            if (ids.size() >= WHEEL_SLOTS) {
                ids.remove(ids.size() - 1);
            }
            ids.add(emote.id());
        }
        wheelSave.accept(String.join(",", ids));
    }

    // ---- the game's hooks (static; a no-op until an engine is installed) ----

    private static volatile EmoteEngine current;
    private static volatile boolean ready;
    private static final List<Object> MODELS = new CopyOnWriteArrayList<>();

    public static void install(EmoteEngine engine) {
        current = engine;
    }

    public static EmoteEngine current() {
        return current;
    }

    /** Installs an engine with no game attached yet; the game's ports are wired by {@link #install}. */
    public static void init() {
        if (current == null) {
            current = new EmoteEngine(EmoteHost.NONE, EmoteLink.NONE, System::currentTimeMillis,
                    Boolean.getBoolean("ostrel.emotes.v2probe"));
        }
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    public static void registerSkinModel(Object model) {
        MODELS.add(model);
    }

    public static int registeredModels() {
        return MODELS.size();
    }

    /** Whether the emote layers were added to the renderer that holds this model as its own. */
    public static boolean layersOn(Object model) {
        for (Object m : MODELS) {
            if (m == model) {
                return true;
            }
        }
        return false;
    }

    /**
     * The game's side of posing: its models as {@link EmoteModel}s, and which player a render state was
     * extracted from. Until the game binding sets one, only models that are {@link EmoteModel}s themselves
     * are posed.
     */
    public interface GameModels {
        /** The game's model as posed for that render state (null: the last state it was posed for), or null. */
        EmoteModel model(Object gameModel, Object renderState);

        /** An entity's render state was extracted for a frame, at that partial tick. */
        void extracted(Object entity, Object renderState, float partialTick);

        /** A renderer holds this model as its own (the model its layers draw over). */
        void rendererModel(Object gameModel);
    }

    private static volatile GameModels gameModels;

    public static void bindGameModels(GameModels models) {
        gameModels = models;
    }

    public static GameModels gameModels() {
        return gameModels;
    }

    private static EmoteModel adapt(Object model, Object state) {
        if (model instanceof EmoteModel m) {
            return m;
        }
        GameModels g = gameModels;
        return g == null || model == null ? null : g.model(model, state);
    }

    /** Applies the emote's base pose after the model's own animation for that render state. */
    public static void applyBase(Object model, Object state) {
        EmoteEngine e = current;
        EmoteModel m = e == null ? null : adapt(model, state);
        if (m != null) {
            e.applyBase(m, m.state());
        }
    }

    /** Applies the emote pose last, after other mods' animation, for that render state. */
    public static void apply(Object model, Object state) {
        EmoteEngine e = current;
        EmoteModel m = e == null ? null : adapt(model, state);
        if (m != null) {
            e.apply(m, m.state());
        }
    }

    /** Re-asserts the emote pose before a render layer draws (for the state the model was last posed for). */
    public static void assertLayerPose(Object model) {
        GameModels g = gameModels;
        if (g != null && model != null && !(model instanceof EmoteModel)) {
            g.rendererModel(model);
        }
        EmoteEngine e = current;
        EmoteModel m = e == null ? null : adapt(model, null);
        if (m != null) {
            e.assertLayerPose(m, m.state());
        }
    }

    /** An entity's render state was extracted: the game binding notes whose it is. */
    public static void extracted(Object entity, Object state, float partialTick) {
        GameModels g = gameModels;
        if (g != null && entity != null && state != null) {
            g.extracted(entity, state, partialTick);
        }
    }
}
