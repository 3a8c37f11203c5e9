package dev.ostrel.client.emotes.engine;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.bedrock.particle.ParticleEffect;
import dev.ostrel.client.bedrock.particle.ParticleEmitter;
import dev.ostrel.client.bedrock.particle.ParticleRenderer;
import dev.ostrel.client.bedrock.particle.ParticleSystem;
import dev.ostrel.client.emotes.anim.ClipEvent;
import dev.ostrel.client.emotes.anim.EmoteClip;
import dev.ostrel.client.emotes.mesh.SkinnedPlayerRenderer;
import dev.ostrel.client.emotes.rig.EmoteWorldFrame;
import dev.ostrel.client.emotes.rig.Rig;
import dev.ostrel.client.emotes.rig.RigMatrices;
import dev.ostrel.client.emotes.rig.RigPose;
import dev.ostrel.client.emotes.rig.RigVanillaPose;
import dev.ostrel.client.platform.CustomGeometry;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.function.Function;

/** One entity's clip emote: evaluates the rig once per tick and partial tick, draws the mesh, props and particles. */
public final class EmoteAvatar {
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private final int entityId;
    private final EmotePlayer player = new EmotePlayer();
    private final RigPose base = new RigPose();
    private final RigPose current = new RigPose();
    private final RigMatrices matrices = new RigMatrices();
    private final float[] snapshot = new float[RigVanillaPose.FLOATS];
    private final float[] captured = new float[RigVanillaPose.FLOATS];
    private boolean hasCaptured;
    private final SkinnedPlayerRenderer mesh = new SkinnedPlayerRenderer();
    private long generation;
    private long cacheGeneration = -1;
    private float cacheStamp = Float.NaN;
    private float weight;
    private boolean finite = true;
    private double px, py, pz;
    private float yaw;
    private boolean placed;
    private final Map<ClipEvent, double[]> groundAnchors = new HashMap<>();
    private ParticleSystem particles;
    private ParticleRenderer particleRenderer;
    private final List<Object[]> timedEmitters = new ArrayList<>();
    private boolean pendingStartEvents;
    private final PropAssets props;
    private final Function<String, Optional<ParticleEffect>> effects;

    public EmoteAvatar(int entityId, PropAssets props, Function<String, Optional<ParticleEffect>> effects) {
        this.entityId = entityId;
        this.props = props;
        this.effects = effects;
        for (int p = 0; p < RigVanillaPose.PARTS; p++) {
            RigVanillaPose.neutralPart(snapshot, p);
        }
    }

    /** Starts a clip that has been running for elapsed ticks elsewhere, catching up at once. */
    public void start(EmoteClip clip, int elapsed) {
        player.start(clip);
        generation++;
        groundAnchors.clear();
        int n = EmoteClock.catchUp(clip, elapsed);
        for (int i = 0; i < n; i++) {
            player.tick();
        }
        pendingStartEvents = n == 0;
    }

    public void stop() {
        player.stop();
        if (particles != null) {
            particles.killAll();
        }
        generation++;
    }

    public void clear() {
        player.clear();
        if (particles != null) {
            particles.clear();
        }
        timedEmitters.clear();
        groundAnchors.clear();
        generation++;
    }

    public void tick() {
        if (player.playing()) {
            if (pendingStartEvents) {
                pendingStartEvents = false;
                evaluate(0);
                spawnFired(player.fired());
            }
            player.tick();
            generation++;
            evaluate(0);
            spawnFired(player.fired());
            updateGroundAnchors();
        }
        for (Iterator<Object[]> it = timedEmitters.iterator(); it.hasNext();) {
            Object[] t = it.next();
            int left = (Integer) t[1] - 1;
            if (left <= 0) {
                ((ParticleEmitter) t[0]).kill();
                it.remove();
            } else {
                t[1] = left;
            }
        }
        if (particles != null) {
            particles.tick();
        }
    }

    private void spawnFired(List<ClipEvent> fired) {
        if (!placed) {
            return;
        }
        for (ClipEvent e : fired) {
            if (!e.isParticle() || e.bone() < 0) {
                continue;
            }
            Optional<ParticleEffect> fx = effects.apply(e.id());
            if (fx.isEmpty()) {
                continue;
            }
            if (particles == null) {
                particles = new ParticleSystem();
                particleRenderer = new ParticleRenderer();
            }
            int bone = e.bone();
            ParticleEmitter em = particles.play(fx.get(), t -> {
                double[] w = boneWorld(bone, e.offsetX(), e.offsetY(), e.offsetZ());
                t.setPosition(w[0], w[1], w[2]);
                t.setRotationDegrees(0, -yaw, 0);
            });
            if (e.duration() > 0) {
                timedEmitters.add(new Object[] {em, (int) Math.ceil(e.duration())});
            }
        }
    }

    private double[] boneWorld(int bone, float ox, float oy, float oz) {
        float[] p = new float[3];
        matrices.pivotPosition(bone, p);
        double[] s = new double[3];
        EmoteWorldFrame.rigToStack(p[0] + ox, p[1] + oy, p[2] + oz, s);
        double[] w = new double[3];
        EmoteWorldFrame.stackToWorld(s[0], s[1], s[2], px, py, pz, yaw, w);
        return w;
    }

    private void updateGroundAnchors() {
        List<ClipEvent> active = player.activeProps();
        groundAnchors.keySet().removeIf(e -> !active.contains(e));
        if (!placed) {
            return;
        }
        for (ClipEvent e : active) {
            if (Rig.isGround(e.bone()) && !groundAnchors.containsKey(e)) {
                groundAnchors.put(e, boneWorld(e.bone(), 0, 0, 0));
            }
        }
    }

    /** The blend weight at the partial tick; caches per generation and tick + partial. */
    public float evaluate(float partial) {
        float stamp = player.ticks() + partial;
        if (cacheGeneration == generation && stamp == cacheStamp) {
            return weight;
        }
        cacheGeneration = generation;
        cacheStamp = stamp;
        RigPose b = null;
        if (hasCaptured) {
            RigVanillaPose.fromVanilla(captured, base);
            b = base;
        }
        weight = player.evaluate(partial, b, current);
        matrices.update(current);
        finite = matrices.finite();
        if (finite) {
            RigVanillaPose.toVanilla(matrices, snapshot);
            finite = RigVanillaPose.finite(snapshot);
        }
        if (!finite) {
            LOG.warnOnce("nonfinite:" + entityId, "Ostrel emotes: {} produced a non-finite pose on {}",
                    player.clip() == null ? "?" : player.clip().id(), entityId);
            for (int p = 0; p < RigVanillaPose.PARTS; p++) {
                RigVanillaPose.neutralPart(snapshot, p);
            }
            weight = 0;
        }
        return weight;
    }

    /** The player's own model pose as the blend base; the root part is neutralised. */
    public void captureBase(float[] pose) {
        System.arraycopy(pose, 0, captured, 0, RigVanillaPose.FLOATS);
        RigVanillaPose.neutralPart(captured, RigVanillaPose.ROOT);
        if (!hasCaptured) {
            hasCaptured = true;
            generation++;
        } else {
            cacheStamp = Float.NaN;
        }
    }

    public void place(double x, double y, double z, float bodyYaw) {
        px = x;
        py = y;
        pz = z;
        yaw = bodyYaw;
        placed = true;
    }

    public void unplace() {
        placed = false;
    }

    public float[] vanillaPose() {
        return snapshot;
    }

    public boolean poseFinite() {
        return finite;
    }

    public RigPose pose() {
        return current;
    }

    public EmotePlayer player() {
        return player;
    }

    public boolean playing() {
        return player.playing();
    }

    public boolean finished() {
        return player.finished() && (particles == null || particles.particleCount() == 0);
    }

    public int submitMesh(CustomGeometry.Pose stack, CustomGeometry.Collector collector, String skinTexture,
            boolean slim, int light, int overlay, int layerMask) {
        if (!finite) {
            return 0;
        }
        return mesh.submit(stack, collector, current, skinTexture, slim, light, overlay, layerMask, -1, null);
    }

    public void submitProps(CustomGeometry.Pose stack, CustomGeometry.Collector collector, int light, int overlay) {
        if (!finite) {
            return;
        }
        for (ClipEvent e : player.activeProps()) {
            Optional<PropAssets.Prop> prop = props.get(e.id());
            if (prop.isEmpty()) {
                continue;
            }
            CustomGeometry.Pose p = stack.copy();
            int bone = e.bone();
            if (Rig.isGround(bone)) {
                double[] anchor = groundAnchors.get(e);
                if (anchor == null || !placed) {
                    continue;
                }
                double[] s = new double[3];
                EmoteWorldFrame.worldToStack(anchor[0], anchor[1], anchor[2], px, py, pz, yaw, s);
                p.translate((float) s[0], (float) s[1], (float) s[2]);
            } else {
                int part = -1;
                float[] pos = new float[3];
                matrices.pivotPosition(bone, pos);
                p.translate(pos[0] / 16f, (24 - pos[1]) / 16f, pos[2] / 16f);
                float[] block = {matrices.m[bone * 12], matrices.m[bone * 12 + 1], matrices.m[bone * 12 + 2],
                    matrices.m[bone * 12 + 4], matrices.m[bone * 12 + 5], matrices.m[bone * 12 + 6],
                    matrices.m[bone * 12 + 8], matrices.m[bone * 12 + 9], matrices.m[bone * 12 + 10]};
                block[1] = -block[1];
                block[3] = -block[3];
                block[5] = -block[5];
                block[7] = -block[7];
                multiply(p, block);
            }
            p.translate(e.offsetX() / 16f, -e.offsetY() / 16f, e.offsetZ() / 16f);
            if (e.hasRotation()) {
                float[] r = new float[12];
                RigMatrices.rotationScale((float) Math.toRadians(-e.rotX()), (float) Math.toRadians(e.rotY()),
                        (float) Math.toRadians(-e.rotZ()), 1, 1, 1, r, 0);
                multiply(p, new float[] {r[0], r[1], r[2], r[4], r[5], r[6], r[8], r[9], r[10]});
            }
            PropAssets.Prop pr = prop.get();
            pr.renderer().submit(p, collector, "entity_cutout:" + pr.texture(), light, overlay, -1);
        }
    }

    /** Right-multiplies the pose's matrix by a 3 x 3 block (its normal matrix by the same block). */
    static void multiply(CustomGeometry.Pose p, float[] b) {
        rightMultiply(p.matrix, 4, b);
        rightMultiply(p.normal, 3, b);
    }

    /** Replaces the upper-left 3 x 3 of a row-major matrix with the given row stride by itself times b. */
    private static void rightMultiply(float[] m, int stride, float[] b) {
        for (int r = 0; r < 3; r++) {
            float a0 = m[r * stride], a1 = m[r * stride + 1], a2 = m[r * stride + 2];
            m[r * stride] = a0 * b[0] + a1 * b[3] + a2 * b[6];
            m[r * stride + 1] = a0 * b[1] + a1 * b[4] + a2 * b[7];
            m[r * stride + 2] = a0 * b[2] + a1 * b[5] + a2 * b[8];
        }
    }

    public void submitParticles(CustomGeometry.Collector collector, int light, float partial, double[] right,
            double[] up, double[] camera) {
        if (particles == null || particles.emitterCount() == 0) {
            return;
        }
        particleRenderer.setCamera(right[0], right[1], right[2], up[0], up[1], up[2], camera[0], camera[1], camera[2]);
        for (int i = 0; i < particles.emitterCount(); i++) {
            ParticleEmitter em = particles.emitter(i);
            particleRenderer.submit(em, CustomGeometry.Pose.identity(), collector,
                    ParticleRenderer.renderType(em.effect(), ParticleRenderer.textureId(em.effect())), partial, light);
        }
    }

    public Map<ClipEvent, double[]> groundAnchors() {
        return groundAnchors;
    }

    public int particleCount() {
        return particles == null ? 0 : particles.particleCount();
    }
}
