package dev.ostrel.client.fabric;

import dev.ostrel.client.perf.occlusion.CullWorld;
import dev.ostrel.client.perf.occlusion.OpacityProvider;
import dev.ostrel.client.platform.LogPort;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.client.renderer.entity.EntityRenderDispatcher;
import net.minecraft.client.renderer.entity.EntityRenderer;
import net.minecraft.world.phys.AABB;

/**
 * The client's level as the entity culling worker reads it, on the worker's thread: the level's entities
 * for rendering, each with the renderer the game's entity render dispatcher gives it, that renderer's
 * culling box and whether culling applies to it (both protected on the renderer, looked up when bound),
 * whether the client shows it glowing, and whether it is the camera's entity or the local player. A block
 * is opaque where the block shapes binding reads a block that renders as a solid full cube (glass and leaves,
 * full collision cubes, are not).
 * Once a member is missing in this game, the level reads as closed and every entity as one to keep, so the
 * worker hides nothing.
 */
final class FabricCullWorld implements CullWorld {
    /** The answer for a box once the game cannot give one: not finite, so the entity is kept. */
    private static final double[] NO_BOX = {Double.NaN, Double.NaN, Double.NaN, Double.NaN, Double.NaN, Double.NaN};

    private final GameCalls calls;
    private final Method affectedByCulling;
    private final Method cullingBox;
    private final OpacityProvider opacity;

    /** Throws, naming the members, when the renderer has no culling box or no culling test in this game. */
    FabricCullWorld(FabricBlockShapes shapes, LogPort log) {
        this.calls = new GameCalls("entity culling level", log);
        try {
            affectedByCulling = EntityRenderer.class.getDeclaredMethod("affectedByCulling", net.minecraft.world.entity.Entity.class);
            affectedByCulling.setAccessible(true);
            cullingBox = EntityRenderer.class.getDeclaredMethod("getBoundingBoxForCulling", net.minecraft.world.entity.Entity.class);
            cullingBox.setAccessible(true);
        } catch (ReflectiveOperationException | RuntimeException e) {
            throw new IllegalStateException("EntityRenderer has no affectedByCulling or getBoundingBoxForCulling: " + e, e);
        }
        this.opacity = shapes::solidCube;
    }

    @Override
    public Object level() {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            return client == null ? null : client.level;
        }, () -> null);
    }

    @Override
    public OpacityProvider opacity() {
        return opacity;
    }

    /**
     * The entities the level renders, copied here. The game changes the level on its own thread while this
     * runs; should the walk break off, the entities read so far are the copy (an entity left out is drawn).
     */
    @Override
    public List<CullWorld.Entity> entities() {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            ClientLevel level = client == null ? null : client.level;
            if (level == null) {
                return List.<CullWorld.Entity>of();
            }
            net.minecraft.world.entity.Entity camera = client.getCameraEntity();
            net.minecraft.world.entity.Entity player = client.player;
            EntityRenderDispatcher dispatcher = client.getEntityRenderDispatcher();
            List<CullWorld.Entity> seen = new ArrayList<>();
            try {
                for (net.minecraft.world.entity.Entity e : level.entitiesForRendering()) {
                    if (e == null) {
                        break;
                    }
                    seen.add(new Seen(client, dispatcher, e, e == camera, e == player));
                }
            } catch (RuntimeException changedMeanwhile) {
                // the entities read so far
            }
            return seen;
        }, List::of);
    }

    /** One entity; every read goes to the game when the worker asks, and a failed one answers "keep". */
    private final class Seen implements CullWorld.Entity {
        private final Minecraft client;
        private final EntityRenderDispatcher dispatcher;
        private final net.minecraft.world.entity.Entity entity;
        private final boolean camera;
        private final boolean localPlayer;
        private EntityRenderer<?, ?> renderer;

        Seen(Minecraft client, EntityRenderDispatcher dispatcher, net.minecraft.world.entity.Entity entity, boolean camera, boolean localPlayer) {
            this.client = client;
            this.dispatcher = dispatcher;
            this.entity = entity;
            this.camera = camera;
            this.localPlayer = localPlayer;
        }

        private EntityRenderer<?, ?> renderer() {
            if (renderer == null) {
                renderer = dispatcher.getRenderer(entity);
            }
            return renderer;
        }

        @Override
        public int id() {
            return entity.getId();
        }

        @Override
        public int tickCount() {
            return calls.get(() -> entity.tickCount, () -> 0);
        }

        @Override
        public boolean isCameraEntity() {
            return camera;
        }

        @Override
        public boolean isLocalPlayer() {
            return localPlayer;
        }

        @Override
        public boolean glowing() {
            return calls.get(() -> client.shouldEntityAppearGlowing(entity), () -> true);
        }

        @Override
        public boolean hasRenderer() {
            return calls.get(() -> renderer() != null, () -> false);
        }

        @Override
        public double[] cullingBox() {
            return calls.get(() -> {
                EntityRenderer<?, ?> r = renderer();
                AABB b = r == null ? null : (AABB) Reflected.call(cullingBox, r, entity);
                return b == null ? null : new double[] {b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ};
            }, NO_BOX::clone);
        }

        @Override
        public double x() {
            return calls.get(entity::getX, () -> Double.NaN);
        }

        @Override
        public double y() {
            return calls.get(entity::getY, () -> Double.NaN);
        }

        @Override
        public double z() {
            return calls.get(entity::getZ, () -> Double.NaN);
        }

        @Override
        public boolean affectedByCulling() {
            return calls.get(() -> {
                EntityRenderer<?, ?> r = renderer();
                return r != null && Boolean.TRUE.equals(Reflected.call(affectedByCulling, r, entity));
            }, () -> false);
        }
    }
}
