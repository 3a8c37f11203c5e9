package dev.ostrel.standin.game;

import dev.ostrel.client.hook.FirstPersonHandsRendererHook;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.ItemInHandRendererHook;
import dev.ostrel.client.hook.ModelFeatureRendererAnimSkipHook;
import dev.ostrel.client.hook.compat.IrisShadowExtractFilterHook;
import dev.ostrel.client.hook.compat.IrisShadowFrustumHook;
import dev.ostrel.client.hook.compat.SodiumBakedQuadFastPathHook;
import dev.ostrel.client.mixin.compat.IrisResetPipelineMixin;
import dev.ostrel.client.mixin.compat.PunchyOutlineScanCacheMixin;
import dev.ostrel.client.perf.ShadowAnimSkip;
import dev.ostrel.client.perf.ShadowExtractFilter;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/**
 * The stand-in's render passes: each does what the game's own method does and reaches the mod's hooks at
 * the same points, when that hook was woven: through the hook class's own injection method ({@link Woven})
 * where the injection's arguments are objects the stand-in has, otherwise through the hook body inside
 * {@link HookGuard} under that injection's key.
 */
public final class StandinRender {
    private StandinRender() {}

    /** A pose of the stand-in's pose stack: the translation of what is drawn next. */
    public static final class Pose {
        public float x;
        public float y;
        public float z;

        void translate(float dx, float dy, float dz) {
            x += dx;
            y += dy;
            z += dz;
        }

        public float[] translation() {
            return new float[] {x, y, z};
        }
    }

    /**
     * The first-person item arm transform for one arm: the game's translation (0.56 to the arm's side,
     * 0.52 down, 0.72 forward, lowered by the equip progress), then the hook at its return. Returns the
     * pose the item is drawn with.
     */
    public static Pose firstPersonItem(Set<String> woven, boolean rightArm, float equipProgress) {
        Pose pose = new Pose();
        pose.translate(rightArm ? 0.56f : -0.56f, -0.52f + equipProgress * -0.6f, -0.72f);
        if (woven.contains("ItemInHandRendererMixin")) {
            HookGuard.run("ItemInHandRendererMixin.applyItemArmTransform", () -> ItemInHandRendererHook.applyItemArmTransform(pose, rightArm));
        } else if (woven.contains("FirstPersonHandsRendererMixin")) {
            HookGuard.run("FirstPersonHandsRendererMixin.applyItemArmTransform",
                    () -> FirstPersonHandsRendererHook.applyItemArmTransform(pose, rightArm));
        }
        return pose;
    }

    /** An entity of the stand-in's world: its position, box half-width and height, and whether it always casts. */
    public record ShadowEntity(String name, boolean exempt, double x, double y, double z, double halfWidth, double height)
            implements ShadowExtractFilter.Caster {
        @Override public double minX() { return x - halfWidth; }
        @Override public double minY() { return y; }
        @Override public double minZ() { return z - halfWidth; }
        @Override public double maxX() { return x + halfWidth; }
        @Override public double maxY() { return y + height; }
        @Override public double maxZ() { return z + halfWidth; }
    }

    /** What a shadow entity extraction drew, and how often the dispatcher's own render test ran. */
    public record ShadowPass(List<String> drawn, int dispatcherTests) {}

    /**
     * The shader mod's shadow entity extraction: the pass's figures (render-distance and entity-shadow
     * multipliers, half plane length, the game's render distance in chunks) at its start, then the
     * dispatcher's render test per entity with the camera position (the stand-in's frustum holds every
     * entity, so the dispatcher always accepts).
     */
    public static ShadowPass shadowPass(Set<String> woven, double renderMultiplier, double entityMultiplier,
                                        double halfPlane, int renderDistance, List<ShadowEntity> entities,
                                        double camX, double camY, double camZ) {
        boolean hooked = woven.contains("IrisShadowExtractFilterMixin");
        String hook = "IrisShadowExtractFilterMixin";
        if (hooked) {
            HookGuard.run(hook + ".extractVisibleEntities", () -> IrisShadowExtractFilterHook.extractVisibleEntities(renderMultiplier,
                    entityMultiplier, halfPlane, renderDistance));
        }
        int[] tests = {0};
        java.util.function.BooleanSupplier dispatcher = () -> {
            tests[0]++;
            return true;
        };
        List<String> drawn = new ArrayList<>();
        for (ShadowEntity e : entities) {
            Boolean answer = hooked ? HookGuard.value(hook + ".shouldRender", null,
                    () -> IrisShadowExtractFilterHook.shouldRender(e, camX, camY, camZ, dispatcher)) : null;
            if (answer != null ? answer : dispatcher.getAsBoolean()) {
                drawn.add(e.name());
            }
        }
        return new ShadowPass(drawn, tests[0]);
    }

    /**
     * An entity model of the stand-in: parts of 9 pose values each; its animation poses every part from
     * the entity's position and counts how often it ran.
     */
    public static final class StandinModel implements ShadowAnimSkip.PosedModel {
        public final float[][] parts;
        public int animations;
        public double x;
        public double y;
        public double z;

        public StandinModel(int partCount, double x, double y, double z) {
            parts = new float[partCount][9];
            this.x = x;
            this.y = y;
            this.z = z;
        }

        void setupAnim() {
            animations++;
            for (int i = 0; i < parts.length; i++) {
                java.util.Arrays.fill(parts[i], (float) (x + y * 0.5 + z * 0.25 + i));
            }
        }

        @Override public int partCount() { return parts.length; }
        @Override public void readPart(int i, float[] dst, int off) { System.arraycopy(parts[i], 0, dst, off, 9); }
        @Override public void writePart(int i, float[] src, int off) { System.arraycopy(src, off, parts[i], 0, 9); }
        @Override public boolean foreignRoot() { return false; }
    }

    /**
     * One model feature group: its start, then each model's preparation with its animation set-up, which
     * the hook replaces. Whether this is the shadow pass is the shader mod's to answer.
     */
    public static void modelFeatures(Set<String> woven, List<StandinModel> models) {
        String hook = "ModelFeatureRendererAnimSkipMixin";
        boolean hooked = woven.contains(hook);
        if (hooked) {
            Woven.inject(hook, "ostrel$buildGroup");
        }
        for (StandinModel m : models) {
            if (hooked && HookGuard.on(hook + ".setupAnim")) {
                try {
                    ModelFeatureRendererAnimSkipHook.setupAnim(m, true, m.x, m.y, m.z, m::setupAnim);
                    continue;
                } catch (Throwable t) {
                    HookGuard.fail(hook + ".setupAnim", t);
                }
            }
            m.setupAnim();
        }
    }

    /**
     * The shader mod's pipeline manager: one compiled pipeline per dimension, the current one, and the
     * counter that tells the terrain renderer to reload its shaders. A dimension change resets the
     * pipeline through its destruction, which the hook may skip.
     */
    public static final class ShaderPipelines extends IrisResetPipelineMixin {
        private final Set<String> woven;
        private final Map<String, Object> perDimension = new HashMap<>();
        Object pipeline;
        int versionCounterForSodiumShaderReload;
        public int compiles;
        public int destructions;

        public ShaderPipelines(Set<String> woven) {
            this.woven = woven;
        }

        /** The pipeline of the dimension the player is in, compiled when none is held for it. */
        public Object preparePipeline(String dimension) {
            if (pipeline == null) {
                pipeline = perDimension.computeIfAbsent(dimension, d -> {
                    compiles++;
                    return new Object();
                });
            }
            return pipeline;
        }

        /** The player changed dimension: the shader mod resets its pipeline, then prepares the new one. */
        public Object changeDimension(String dimension) {
            iris$resetPipeline();
            return preparePipeline(dimension);
        }

        private void iris$resetPipeline() {
            destroyPipeline();
        }

        void destroyPipeline() {
            String hook = "IrisResetPipelineMixin";
            if (woven.contains(hook)) {
                Method start = Woven.injection(hook, "ostrel$destroyPipeline");
                CallbackInfo ci = Woven.callback(start);
                Woven.invoke(this, start, ci);
                if (ci.isCancelled()) {
                    return;
                }
            }
            destructions++;
            perDimension.clear();
            pipeline = null;
        }

        public int shaderReloads() {
            return versionCounterForSodiumShaderReload;
        }
    }

    /** The projection the shader mod builds its shadow clipping planes from (column-major 4x4). */
    public static float[] shadowClippingProjection(Set<String> woven, float[] projection) {
        String hook = "IrisShadowFrustumMixin";
        return woven.contains(hook) ? HookGuard.value(hook + ".projection", projection, () -> IrisShadowFrustumHook.projection(projection))
                : projection;
    }

    /**
     * The outline-pack mod's test on the item model resolver, which scans the selected resource packs
     * each time it is asked; the hook answers from the cache at its start and stores what it computed.
     */
    public static final class OutlinePackTest extends PunchyOutlineScanCacheMixin {
        private final Set<String> woven;
        public int scans;
        public boolean bypass;

        public OutlinePackTest(Set<String> woven) {
            this.woven = woven;
        }

        public boolean isOutlinePackBypassActive() {
            String hook = "PunchyOutlineScanCacheMixin";
            boolean hooked = woven.contains(hook);
            if (hooked) {
                Method start = Woven.injection(hook, "ostrel$isOutlinePackBypassActive");
                CallbackInfoReturnable<Boolean> cir = Woven.returnable(start, null);
                Woven.invoke(this, start, cir);
                if (cir.isCancelled()) {
                    return cir.getReturnValue();
                }
            }
            scans++;
            boolean answer = bypass;
            if (hooked) {
                Method end = Woven.injection(hook, "ostrel$isOutlinePackBypassActiveReturn");
                Woven.invoke(this, end, Woven.returnable(end, answer));
            }
            return answer;
        }
    }

    /** A baked quad of the stand-in, with its material's sprite (or null). */
    public record Quad(String name, Object sprite) {}

    /** A buffer builder of the stand-in: its vertex format and the quads it wrote itself. */
    public static final class EntityBuffer {
        private final Set<String> woven;
        private final boolean entityFormat;
        public final List<Quad> written = new ArrayList<>();

        public EntityBuffer(Set<String> woven, boolean entityFormat) {
            this.woven = woven;
            this.entityFormat = entityFormat;
        }

        /** The buffer's baked-quad write; the hook may write the quad instead and end it early. */
        public void putBakedQuad(Object pose, Quad quad, Object instance) {
            String hook = "SodiumBakedQuadFastPathMixin";
            if (woven.contains(hook) && HookGuard.value(hook + ".putBakedQuad", false, () -> SodiumBakedQuadFastPathHook.putBakedQuad(this,
                    entityFormat, pose, quad, instance, quad.sprite()))) {
                return;
            }
            written.add(quad);
        }
    }

    /**
     * A test probe run inside the game: a textured and a plain entity quad into an entity-format buffer
     * and one quad into a buffer of another format. Lines: what the game wrote itself per buffer, what
     * Sodium's writer holds per buffer, the sprites Sodium marked active.
     */
    public static List<String> entityQuadProbe() {
        Set<String> woven = Set.copyOf(StandinGame.current().wovenHooks());
        EntityBuffer entity = new EntityBuffer(woven, true);
        EntityBuffer other = new EntityBuffer(woven, false);
        Object pose = "pose";
        entity.putBakedQuad(pose, new Quad("textured", "sprite"), "instance");
        entity.putBakedQuad(pose, new Quad("plain", null), "instance");
        other.putBakedQuad(pose, new Quad("block", "sprite"), "instance");
        return List.of("game wrote " + names(entity.written) + " | " + names(other.written),
                "sodium holds " + sodiumQuads(entity) + " | " + sodiumQuads(other),
                "sprites marked " + sodiumSprites());
    }

    private static String names(List<Quad> quads) {
        return String.join(",", quads.stream().map(Quad::name).toList());
    }

    private static Object sodiumQuads(Object consumer) {
        try {
            Class<?> w = Class.forName("net.caffeinemc.mods.sodium.api.vertex.buffer.VertexBufferWriter", true,
                    StandinRender.class.getClassLoader());
            Object writer = w.getMethod("tryOf", Object.class).invoke(null, consumer);
            return writer == null ? "none" : ((List<?>) w.getField("quads").get(writer)).size();
        } catch (ReflectiveOperationException e) {
            return "no sodium";
        }
    }

    private static Object sodiumSprites() {
        try {
            Class<?> u = Class.forName("net.caffeinemc.mods.sodium.api.texture.SpriteUtil", true,
                    StandinRender.class.getClassLoader());
            return ((List<?>) u.getField("active").get(u.getField("INSTANCE").get(null))).size();
        } catch (ReflectiveOperationException e) {
            return "no sodium";
        }
    }
}
