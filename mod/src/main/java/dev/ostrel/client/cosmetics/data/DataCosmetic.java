package dev.ostrel.client.cosmetics.data;

import dev.ostrel.client.api.cosmetics.AvatarAware;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.CosmeticsApi;
import dev.ostrel.client.api.cosmetics.GeometryCosmetic;
import dev.ostrel.client.api.cosmetics.PoseSnapshot;
import dev.ostrel.client.api.cosmetics.TickingCosmetic;
import dev.ostrel.client.api.cosmetics.WearerState;
import dev.ostrel.client.avatar.AvatarContext;
import dev.ostrel.client.avatar.AvatarQuery;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.bedrock.animation.Animation;
import dev.ostrel.client.bedrock.animation.AnimationLibrary;
import dev.ostrel.client.bedrock.animation.AnimationPlayer;
import dev.ostrel.client.bedrock.geometry.BonePose;
import dev.ostrel.client.bedrock.geometry.GeometryBone;
import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.bedrock.geometry.GeometryRenderer;
import dev.ostrel.client.bedrock.geometry.RawGeometry;
import dev.ostrel.client.bedrock.particle.ParticleEffects;
import dev.ostrel.client.bedrock.particle.ParticleSystem;
import dev.ostrel.client.cosmetics.particle.CameraAccess;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.platform.CustomGeometry;
import dev.ostrel.client.platform.LevelView;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.ConcurrentHashMap;

/**
 * The piece a cosmetic folder becomes: one object for every wearer, with a model instance and an
 * animation player per wearer driven by that wearer's avatar context.
 */
public final class DataCosmetic implements GeometryCosmetic, TickingCosmetic, AvatarAware {
    public static final int MAX_CATCH_UP = 4;
    public static final int SWEEP_TICKS = 200;
    static final float RAD_TO_DEG = 57.29578f;
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private final CosmeticDescriptor def;
    private final RawGeometry raw;
    private final String source;
    private final AnimationLibrary library;
    private final MolangExpr init;
    private final List<String> textures;
    private final List<String> emissive;
    private final int ticksPerTexture;
    private final Map<Integer, Wearer> wearers = new ConcurrentHashMap<>();
    private volatile boolean broken;
    private long tickCalls;
    private long sweepStamp;
    private ContentGuard guard = ContentGuard.GLOBAL;

    static final class Wearer {
        final GeometryModel model;
        final GeometryRenderer renderer;
        final AnimationPlayer player;
        final int[] limbBones;
        final AttachPoint[] limbs;
        CompanionBrain brain;
        CompanionParticles companionParticles;
        dev.ostrel.client.bedrock.particle.ParticleRenderer particleRenderer;
        final List<ParticleRun> runs = new ArrayList<>();
        final List<int[]> runBones = new ArrayList<>();
        final List<String> runLocators = new ArrayList<>();
        final ParticleSystem particles = new ParticleSystem();
        long lastTick = Long.MIN_VALUE;
        long seen;
        Object groundLevel;
        /** Bone physics, the world-event drive that measures the wearer and its locomotion-free view. */
        dev.ostrel.client.bedrock.physics.BonePhysics physics;
        dev.ostrel.client.bedrock.physics.AvatarPhysicsDrive drive;
        dev.ostrel.client.bedrock.physics.PhysicsDrive physicsDrive = dev.ostrel.client.bedrock.physics.PhysicsDrive.NONE;

        Wearer(GeometryModel model, GeometryRenderer renderer, AnimationPlayer player, int[] limbBones,
                AttachPoint[] limbs) {
            this.model = model;
            this.renderer = renderer;
            this.player = player;
            this.limbBones = limbBones;
            this.limbs = limbs;
        }
    }

    DataCosmetic(CosmeticDescriptor def, RawGeometry raw, String source, AnimationLibrary library, MolangExpr init,
            List<String> textures, List<String> emissive) {
        this.def = def;
        this.raw = raw;
        this.source = source;
        this.library = library;
        this.init = init;
        this.textures = List.copyOf(textures);
        this.emissive = emissive == null ? List.of() : List.copyOf(emissive);
        int frames = textures.size();
        CosmeticDescriptor.TextureMeta meta = def.textureMeta;
        this.ticksPerTexture = meta == null ? 1
                : frames <= 1 ? 1 : TextureFrames.ticksPerTexture(frames, meta.frametime(), meta.interpolate());
    }

    @Override
    public String id() {
        return def.id;
    }

    @Override
    public CosmeticSlot slot() {
        return def.slot;
    }

    public CosmeticDescriptor descriptor() {
        return def;
    }

    public boolean broken() {
        return broken;
    }

    /** Live emitters of one wearer (for tools and tests). */
    /** Draws the wearer's particles camera-facing through the engine's renderer, one per wearer. */
    static void drawParticles(Wearer w, CustomGeometry.Collector collector, float partial, int light) {
        Optional<double[]> camera = CameraAccess.position();
        if (camera.isEmpty() || w.particles.particleCount() == 0) {
            return;
        }
        if (w.particleRenderer == null) {
            w.particleRenderer = new dev.ostrel.client.bedrock.particle.ParticleRenderer();
        }
        double[] b = CameraAccess.basis();
        double[] c = camera.get();
        // The renderer lays its quads along the camera's right: the camera access's left turned round.
        w.particleRenderer.setCamera(-b[0], -b[1], -b[2], b[3], b[4], b[5], c[0], c[1], c[2]);
        for (int i = 0; i < w.particles.emitterCount(); i++) {
            dev.ostrel.client.bedrock.particle.ParticleEmitter em = w.particles.emitter(i);
            w.particleRenderer.submit(em, CustomGeometry.Pose.identity(), collector,
                    dev.ostrel.client.bedrock.particle.ParticleRenderer.renderType(em.effect(),
                            dev.ostrel.client.bedrock.particle.ParticleRenderer.textureId(em.effect())), partial, light);
        }
    }

    /** Whether the wearer's bone physics has run at least one step. */
    public boolean physicsTicked(int entityId) {
        Wearer w = wearers.get(entityId);
        return w != null && w.physics != null && w.physics.ticked();
    }

    public int emitterCount(int entityId) {
        Wearer w = wearers.get(entityId);
        return w == null ? 0 : w.particles.emitterCount();
    }

    public int wearerCount() {
        return wearers.size();
    }

    /** The guard render and tick failures are reported to (tests use their own). */
    public void setGuard(ContentGuard guard) {
        this.guard = guard;
    }

    public void refreshOptions(int entityId) {
        avatarFor(entityId).ifPresent(a -> applyOptions(a, entityId));
    }

    public void applyOptions(AvatarContext avatar, int entityId) {
        for (CosmeticOption o : def.options.values()) {
            double v = o.parse(CosmeticsApi.optionForState(entityId, def.id, o.name).orElse(null));
            if (o.type == CosmeticOption.Type.COLOR) {
                int rgb = (int) v;
                set(avatar, o.name + "_r", (rgb >> 16 & 0xFF) / 255.0);
                set(avatar, o.name + "_g", (rgb >> 8 & 0xFF) / 255.0);
                set(avatar, o.name + "_b", (rgb & 0xFF) / 255.0);
            } else {
                set(avatar, o.name, v);
            }
        }
    }

    private void set(AvatarContext a, String name, double v) {
        a.setOption(name, v);
        a.setOption(def.id + "_" + name, v);
    }

    private Wearer build(AvatarContext avatar) {
        GeometryModel model = GeometryModel.of(raw);
        AnimationPlayer player = new AnimationPlayer(model, avatar.scope());
        if (def.stateMachine != null) {
            player.addController(def.stateMachine, source, library);
        } else {
            for (Animation a : library.all()) {
                player.play(a);
            }
        }
        if (init != null) {
            avatar.eval(init);
        }
        GeometryRenderer renderer = new GeometryRenderer(model);
        if (!def.materials.isEmpty()) {
            BoneMaterial[] mats = BoneMaterial.resolve(model, def.materials);
            int[] groups = new int[mats.length];
            for (int i = 0; i < mats.length; i++) {
                groups[i] = mats[i].ordinal();
            }
            renderer.setBoneGroups(groups, BoneMaterial.values().length);
        }
        List<Integer> bones = new ArrayList<>();
        List<AttachPoint> limbs = new ArrayList<>();
        List<GeometryBone> all = model.bones();
        for (int i = 0; i < all.size(); i++) {
            Optional<AttachPoint> limb = AttachPoint.limbOfBone(all.get(i).name());
            if (limb.isPresent() && limb.get() != def.attachedBone) {
                bones.add(i);
                limbs.add(limb.get());
            }
        }
        if (!player.unresolvedBones().isEmpty()) {
            LOG.warnOnce("data-cosmetic-bones:" + def.id, "Ostrel data cosmetic {}: animation names bones the geometry "
                    + "does not have: {}", def.id, player.unresolvedBones());
        }
        Wearer w = new Wearer(model, renderer, player, bones.stream().mapToInt(Integer::intValue).toArray(),
                limbs.toArray(new AttachPoint[0]));
        if (def.attachedBone == AttachPoint.NONE) {
            w.brain = new CompanionBrain(def.companion, def.id);
            w.companionParticles = new CompanionParticles(w.brain, ParticleEffects::find);
        }
        bindRuns(w, avatar);
        if (def.physics != null) {
            w.physics = dev.ostrel.client.bedrock.physics.BonePhysics.bind(
                    dev.ostrel.client.bedrock.physics.PhysicsBlock.parse(def.physics.toString(), source), model,
                    avatar.scope());
        }
        boolean events = def.particles.stream().anyMatch(e -> e.on() != null);
        if (w.physics != null || events) {
            w.drive = new dev.ostrel.client.bedrock.physics.AvatarPhysicsDrive(avatar.scope());
            w.physicsDrive = dev.ostrel.client.bedrock.physics.LocomotionFreeDrive.of(w.drive);
        }
        return w;
    }

    /** One catch-up step: animation, the event drive's sample, physics through the locomotion-free drive. */
    static void stepMotion(Wearer w) {
        w.player.tick();
        if (w.drive != null) {
            w.drive.sample();
        }
        if (w.physics != null) {
            if (w.physics.block().entries().stream().anyMatch(e -> e.hasStates()) && !w.player.controllers().isEmpty()) {
                w.physics.setState(w.player.controllers().get(0).currentStateName());
            }
            w.physics.tick(w.physicsDrive);
        }
    }

    /** Hangs each particle entry on its bone, or on the first bone carrying a locator of that name. */
    private void bindRuns(Wearer w, AvatarContext avatar) {
        List<GeometryBone> bones = w.model.bones();
        for (CosmeticDescriptor.ParticleEntry e : def.particles) {
            int bone = w.model.indexOf(e.bone());
            String locator = null;
            if (bone < 0) {
                for (int i = 0; i < bones.size() && bone < 0; i++) {
                    if (bones.get(i).locators().containsKey(e.bone())) {
                        bone = i;
                        locator = e.bone();
                    }
                }
            }
            if (bone < 0) {
                LOG.warnOnce("particle-bone:" + def.id + ":" + e.name(), "Ostrel data cosmetic {}: particles.{} hangs on "
                        + "\"{}\", which is neither a bone nor a locator — dropped", def.id, e.name(), e.bone());
                continue;
            }
            w.runs.add(new ParticleRun(e, ParticleEffects::find));
            w.runBones.add(new int[] {bone});
            w.runLocators.add(locator);
        }
        if (!w.runs.isEmpty() || w.brain != null) {
            w.particles.setParent(avatar);
        }
    }

    private static void stepRuns(Wearer w, AvatarContext avatar) {
        for (ParticleRun r : w.runs) {
            CosmeticDescriptor.ParticleEntry e = r.entry();
            boolean trigger;
            if (e.when() != null) {
                double v = avatar.eval(e.when());
                trigger = Double.isFinite(v) && v != 0;
            } else if (e.state() != null) {
                trigger = !w.player.controllers().isEmpty()
                        && e.state().equals(w.player.controllers().get(0).currentStateName());
            } else if (e.on() != null && w.drive != null) {
                double strength = dev.ostrel.client.bedrock.physics.PhysicsEvent.lookup(e.on()).map(w.drive::event)
                        .orElse(0.0);
                trigger = strength > 0;
            } else {
                trigger = false;
            }
            r.step(trigger, w.particles);
        }
        w.particles.tick();
    }

    /** Places every run's anchor in the world from this frame's pose; needs a known camera. */
    private static void placeRuns(Wearer w, CustomGeometry.Pose pose) {
        Optional<double[]> camera = CameraAccess.position();
        if (camera.isEmpty() || w.runs.isEmpty()) {
            return;
        }
        float[] local = new float[3];
        float[] out = new float[3];
        List<GeometryBone> bones = w.model.bones();
        for (int i = 0; i < w.runs.size(); i++) {
            GeometryBone b = bones.get(w.runBones.get(i)[0]);
            String loc = w.runLocators.get(i);
            if (loc != null) {
                if (!b.locatorPosition(loc, local)) {
                    continue;
                }
            } else {
                b.pivotPosition(local);
            }
            pose.transformPosition(local[0] / 16f, local[1] / 16f, local[2] / 16f, out);
            double[] c = camera.get();
            w.runs.get(i).place(out[0] + c[0], out[1] + c[1], out[2] + c[2]);
        }
    }

    @Override
    public void submit(CustomGeometry.Pose pose, CustomGeometry.Collector collector, int packedLight,
            WearerState state) {
        if (broken) {
            return;
        }
        try {
            Optional<AvatarContext> ctx = avatarFor(state.entityId());
            if (ctx.isEmpty()) {
                return;
            }
            AvatarContext avatar = ctx.get();
            if (!def.showDuringEmote && (state.emoting() || avatar.query(AvatarQuery.IS_EMOTING) != 0)) {
                return;
            }
            Wearer w = wearers.get(state.entityId());
            if (w == null) {
                try {
                    w = build(avatar);
                } catch (OutOfMemoryError oom) {
                    throw oom;
                } catch (RuntimeException e) {
                    broken = true;
                    LOG.error("Ostrel data cosmetic {} disabled ({}): {}", def.id, source, e.toString());
                    return;
                }
                wearers.put(state.entityId(), w);
            }
            w.seen = sweepStamp;
            float partial = CosmeticsApi.partialTick();
            avatar.beginFrame(partial);
            applyOptions(avatar, state.entityId());
            long count = avatar.tickCount();
            if (w.brain != null) {
                w.brain.setClock(count);
                w.brain.publishTo(avatar.scope());
            }
            if (w.lastTick == Long.MIN_VALUE) {
                w.lastTick = count - 1;
            }
            long n = count - w.lastTick;
            if (n > 0) {
                for (long i = 0; i < Math.min(n, MAX_CATCH_UP); i++) {
                    stepMotion(w);
                    stepRuns(w, avatar);
                }
                w.lastTick = count;
            }
            w.player.apply(partial);
            if (w.physics != null) {
                w.physics.apply(partial);
            }
            if (state.parentPoseValid()) {
                bindLimbs(w, state.parentPose());
            }
            CustomGeometry.Pose p = pose.copy();
            place(p, state, w.brain, partial);
            String tex = textures.isEmpty() ? "" : textures.get(TextureFrames.frameIndex(count, ticksPerTexture,
                    textures.size()));
            int tint = def.tintOption().map(o -> 0xFF000000 | ((int) o.parse(
                    CosmeticsApi.optionForState(state.entityId(), def.id, o.name).orElse(null)) & 0xFFFFFF)).orElse(-1);
            if (w.renderer.groupCount() > 1) {
                w.renderer.prepare();
                for (BoneMaterial m : BoneMaterial.values()) {
                    String type = (m.blended ? "entity_translucent(" : "entity_cutout(") + tex + ")";
                    w.renderer.submitGroup(p, collector, m.ordinal(), type,
                            m.fullBright ? GeometryRenderer.FULL_BRIGHT : packedLight, GeometryRenderer.NO_OVERLAY, tint);
                }
            } else {
                w.renderer.submit(p, collector, "entity_cutout(" + tex + ")", packedLight, GeometryRenderer.NO_OVERLAY,
                        tint);
            }
            placeRuns(w, p);
            if (!emissive.isEmpty()) {
                String e = emissive.get(emissive.size() == 1 ? 0
                        : TextureFrames.frameIndex(count, ticksPerTexture, emissive.size()));
                w.renderer.submitEmissive(p, collector, "eyes(" + e + ")", -1);
            }
            drawParticles(w, collector, partial, packedLight);
        } catch (Throwable t) {
            if (ContentGuard.fatal(t)) {
                throw (OutOfMemoryError) t;
            }
            broken = true;
            guard.report("data cosmetic " + def.id + " (" + source + ", render)", t);
        }
    }

    /** Adds the wearer's limb to every bone named after a limb, except the piece's own attach point. */
    private static void bindLimbs(Wearer w, float[] pose) {
        List<GeometryBone> bones = w.model.bones();
        for (int k = 0; k < w.limbBones.length; k++) {
            AttachPoint limb = w.limbs[k];
            BonePose bp = bones.get(w.limbBones[k]).pose();
            int part = limb.part;
            bp.rotX += -PoseSnapshot.xRot(pose, part) * RAD_TO_DEG;
            bp.rotY += PoseSnapshot.yRot(pose, part) * RAD_TO_DEG;
            bp.rotZ += -PoseSnapshot.zRot(pose, part) * RAD_TO_DEG;
            bp.posX += PoseSnapshot.x(pose, part) - limb.pivotX;
            bp.posY += -(PoseSnapshot.y(pose, part) - limb.pivotY);
            bp.posZ += PoseSnapshot.z(pose, part) - limb.pivotZ;
            bp.scaleX *= PoseSnapshot.xScale(pose, part);
            bp.scaleY *= PoseSnapshot.yScale(pose, part);
            bp.scaleZ *= PoseSnapshot.zScale(pose, part);
        }
    }

    private void place(CustomGeometry.Pose p, WearerState state, CompanionBrain brain, float partial) {
        AttachPoint a = def.attachedBone;
        if (a == AttachPoint.NONE) {
            CompanionDefinition c = def.companion;
            if (c.attachedBone != null && state.parentPoseValid()) {
                onLimb(p, state.parentPose(), c.attachedBone);
            }
            double[] off = brain.modelOffset(partial, state.x(), state.y(), state.z(), state.bodyYaw());
            p.translate((float) off[0], (float) off[1], (float) off[2]);
            return;
        }
        if (state.parentPoseValid()) {
            onLimb(p, state.parentPose(), a);
        }
    }

    private static void onLimb(CustomGeometry.Pose p, float[] pose, AttachPoint a) {
        PoseSnapshot.translateAndRotate(pose, PoseSnapshot.ROOT, p);
        PoseSnapshot.translateAndRotate(pose, a.part, p);
        p.translate(-a.pivotX / 16f, -a.pivotY / 16f, -a.pivotZ / 16f);
    }

    /** A companion gets a ground sampler of the level it is in, replaced when the level changes. */
    void groundFor(Wearer w, dev.ostrel.client.platform.BlockShapes shapes) {
        Object key = shapes.levelKey();
        if (w.groundLevel != null && w.groundLevel.equals(key)) {
            return;
        }
        w.groundLevel = key;
        w.brain.setGround(def.companion.ground ? new LevelGroundSampler(shapes) : CompanionBrain.GroundSampler.NONE);
    }

    @Override
    public void tick(LevelView.PlayerView player, LevelView level) {
        if (broken) {
            return;
        }
        try {
            if (++tickCalls % SWEEP_TICKS == 0) {
                long current = sweepStamp;
                wearers.values().removeIf(w -> w.seen != current);
                sweepStamp++;
            }
            Wearer w = wearers.get(player.entityId());
            if (w != null && w.brain != null) {
                groundFor(w, dev.ostrel.client.platform.Platform.get().blockShapes());
                Optional<AvatarContext> avatar = avatarFor(player.entityId());
                w.brain.tick(player.x(), player.y(), player.z(), player.bodyYaw(),
                        avatar.map(AvatarContext::scope).orElse(null));
                w.companionParticles.update(def.companion, w.particles);
            }
        } catch (Throwable t) {
            if (ContentGuard.fatal(t)) {
                throw (OutOfMemoryError) t;
            }
            broken = true;
            guard.report("data cosmetic " + def.id + " (" + source + ", tick)", t);
        }
    }
}
