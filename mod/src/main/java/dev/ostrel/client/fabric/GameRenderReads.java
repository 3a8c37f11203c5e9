package dev.ostrel.client.fabric;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.perf.ShadowAnimSkip;
import dev.ostrel.client.perf.ShadowExtractFilter;
import java.lang.reflect.Field;
import java.util.List;
import java.util.Set;
import net.minecraft.client.Minecraft;
import net.minecraft.client.model.Model;
import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.phys.AABB;

/**
 * What the render hooks read of the game's objects for the performance components, in the components'
 * own terms. A private member is looked up once by name; when it is missing the reader answers that it
 * cannot read it and the hook leaves the game's own code path in place.
 */
public final class GameRenderReads {
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private GameRenderReads() {}

    private static final String[] SHADOW_FIGURES = {"renderDistanceMultiplier", "entityShadowDistanceMultiplier",
        "halfPlaneLength"};
    private static Field[] shadowFigures;
    private static boolean shadowFiguresMissing;

    /**
     * The shadow renderer's render-distance multiplier, entity-shadow multiplier and half plane length
     * (its private fields of those names) and the game's effective render distance in chunks; null when
     * they cannot be read.
     */
    public static double[] shadowPassFigures(Object shadowRenderer) {
        if (shadowFiguresMissing || shadowRenderer == null) {
            return null;
        }
        try {
            Field[] f = shadowFigures;
            if (f == null) {
                f = new Field[SHADOW_FIGURES.length];
                for (int i = 0; i < f.length; i++) {
                    f[i] = field(shadowRenderer.getClass(), SHADOW_FIGURES[i]);
                }
                shadowFigures = f;
            }
            Minecraft mc = Minecraft.getInstance();
            if (mc == null || mc.options == null) {
                return null;
            }
            return new double[] {((Number) f[0].get(shadowRenderer)).doubleValue(),
                ((Number) f[1].get(shadowRenderer)).doubleValue(), ((Number) f[2].get(shadowRenderer)).doubleValue(),
                mc.options.getEffectiveRenderDistance()};
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            shadowFiguresMissing = true;
            LOG.warn("Ostrel: shadow extract filter off, the shadow renderer's figures cannot be read ({})", e.toString());
            return null;
        }
    }

    private static Field field(Class<?> type, String name) throws NoSuchFieldException {
        Field f = type.getDeclaredField(name);
        f.setAccessible(true);
        return f;
    }

    /** Kinds of entity that always cast a shadow, by the simple names of their classes and interfaces. */
    private static final Set<String> ALWAYS_CAST = Set.of("Player", "Leashable", "Display", "EnderDragon",
            "FishingHook", "LightningBolt");

    private static final ClassValue<Boolean> ALWAYS_CASTS = new ClassValue<>() {
        @Override
        protected Boolean computeValue(Class<?> type) {
            for (Class<?> c = type; c != null; c = c.getSuperclass()) {
                if (ALWAYS_CAST.contains(c.getSimpleName()) || anyInterface(c)) {
                    return true;
                }
            }
            return false;
        }

        private boolean anyInterface(Class<?> c) {
            for (Class<?> i : c.getInterfaces()) {
                if (ALWAYS_CAST.contains(i.getSimpleName()) || anyInterface(i)) {
                    return true;
                }
            }
            return false;
        }
    };

    /** A game entity as the shadow extract filter reads it; one reused instance on the render thread. */
    public static final class ShadowCaster implements ShadowExtractFilter.Caster {
        private Entity entity;
        private AABB box;

        public ShadowCaster of(Entity e) {
            entity = e;
            box = e.getBoundingBox();
            return this;
        }

        @Override public boolean exempt() { return entity.tickCount == 0 || ALWAYS_CASTS.get(entity.getClass()); }
        @Override public double x() { return entity.getX(); }
        @Override public double y() { return entity.getY(); }
        @Override public double z() { return entity.getZ(); }
        @Override public double minX() { return box.minX; }
        @Override public double minY() { return box.minY; }
        @Override public double minZ() { return box.minZ; }
        @Override public double maxX() { return box.maxX; }
        @Override public double maxY() { return box.maxY; }
        @Override public double maxZ() { return box.maxZ; }
    }

    private static final String EMF_ROOT = "traben.entity_model_features.models.parts.EMFModelPartRoot";

    private static final ClassValue<Boolean> FOREIGN_ROOT = new ClassValue<>() {
        @Override
        protected Boolean computeValue(Class<?> type) {
            for (Class<?> c = type; c != null; c = c.getSuperclass()) {
                if (c.getName().equals(EMF_ROOT)) {
                    return true;
                }
            }
            return false;
        }
    };

    /**
     * A game model's parts in the game's part order as the shadow animation skip reads and writes them;
     * one reused instance on the render thread, keyed by the model it reads.
     */
    public static final class ModelPose implements ShadowAnimSkip.PosedModel {
        private Model<?> model;
        private List<ModelPart> parts;

        public ModelPose of(Model<?> m) {
            model = m;
            parts = m.allParts();
            return this;
        }

        @Override public Object identity() { return model; }
        @Override public int partCount() { return parts.size(); }

        @Override
        public boolean foreignRoot() {
            ModelPart root = model.root();
            return root != null && FOREIGN_ROOT.get(root.getClass());
        }

        @Override
        public void readPart(int i, float[] dst, int off) {
            ModelPart p = parts.get(i);
            dst[off] = p.x;
            dst[off + 1] = p.y;
            dst[off + 2] = p.z;
            dst[off + 3] = p.xRot;
            dst[off + 4] = p.yRot;
            dst[off + 5] = p.zRot;
            dst[off + 6] = p.xScale;
            dst[off + 7] = p.yScale;
            dst[off + 8] = p.zScale;
        }

        @Override
        public void writePart(int i, float[] src, int off) {
            ModelPart p = parts.get(i);
            p.x = src[off];
            p.y = src[off + 1];
            p.z = src[off + 2];
            p.xRot = src[off + 3];
            p.yRot = src[off + 4];
            p.zRot = src[off + 5];
            p.xScale = src[off + 6];
            p.yScale = src[off + 7];
            p.zScale = src[off + 8];
        }
    }

    private static final String VERTEX_FORMATS = "com.mojang.blaze3d.vertex.DefaultVertexFormat";
    private static Field bufferFormat;
    private static Object entityFormat;
    private static Object blockFormat;
    private static boolean formatsMissing;

    /**
     * Whether a buffer builder writes the game's entity vertex format and not the block format (its
     * private {@code format} against {@code DefaultVertexFormat.ENTITY} and {@code BLOCK}); false when
     * they cannot be read.
     */
    public static boolean entityFormatBuffer(Object buffer) {
        if (formatsMissing) {
            return false;
        }
        try {
            if (bufferFormat == null) {
                Class<?> formats = Class.forName(VERTEX_FORMATS, false, buffer.getClass().getClassLoader());
                entityFormat = formats.getField("ENTITY").get(null);
                blockFormat = formats.getField("BLOCK").get(null);
                bufferFormat = field(buffer.getClass(), "format");
            }
            Object format = bufferFormat.get(buffer);
            return format == entityFormat && format != blockFormat;
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            formatsMissing = true;
            LOG.warn("Ostrel: Sodium entity fast path off, the buffer's vertex format cannot be read ({})", e.toString());
            return false;
        }
    }

    private static final ClassValue<java.lang.reflect.Method[]> SPRITE_PATH = new ClassValue<>() {
        @Override
        protected java.lang.reflect.Method[] computeValue(Class<?> type) {
            try {
                return new java.lang.reflect.Method[] {type.getMethod("sprite")};
            } catch (NoSuchMethodException e) {
                try {
                    java.lang.reflect.Method material = type.getMethod("materialInfo");
                    return new java.lang.reflect.Method[] {material, material.getReturnType().getMethod("sprite")};
                } catch (NoSuchMethodException again) {
                    return new java.lang.reflect.Method[0];
                }
            }
        }
    };

    /** The sprite of a baked quad's material ({@code sprite()}, or {@code materialInfo().sprite()}), or null. */
    public static Object quadSprite(Object quad) {
        if (quad == null) {
            return null;
        }
        Object o = quad;
        try {
            for (java.lang.reflect.Method m : SPRITE_PATH.get(quad.getClass())) {
                o = o == null ? null : m.invoke(o);
            }
        } catch (ReflectiveOperationException | RuntimeException e) {
            return null;
        }
        return o == quad ? null : o;
    }
}
