package dev.ostrel.client.fabric;

import com.mojang.blaze3d.vertex.PoseStack;
import com.mojang.blaze3d.vertex.VertexConsumer;
import dev.ostrel.client.platform.CustomGeometry;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.RenderSubmission;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.UUID;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.Consumer;
import net.fabricmc.fabric.api.client.rendering.v1.level.LevelRenderContext;
import net.fabricmc.fabric.api.client.rendering.v1.level.LevelRenderEvents;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.client.multiplayer.ClientPacketListener;
import net.minecraft.client.multiplayer.PlayerInfo;
import net.minecraft.client.renderer.rendertype.RenderType;
import net.minecraft.client.renderer.rendertype.RenderTypes;
import net.minecraft.resources.Identifier;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.phys.Vec3;

/**
 * Render submission on the game's level render events and submit-node collector: when the game collects
 * a frame's submits (after its entities' own), each player of the client's level is handed to the drawers
 * with the frame's collector, so what they submit goes in as the game's custom geometry under the frame's
 * pose stack; the level frame before them carries the camera's position and the main camera's rotation (as
 * {@link GameCamera} finds the camera). Every piece is drawn with the game's text render type of its texture
 * (the one factory a public source shows), which draws textured, coloured, lit geometry; translucency and
 * emissive glow are not kept. The frame's 2D canvas and the world gizmos answer as the fallback does.
 *
 * <p>The collector's geometry callback is a proxy of whatever type {@code submitCustomGeometry} takes, so
 * of the collector only that method (found by name and parameter types) is bound, and of the vertex
 * consumer its setters.
 */
final class FabricRenderSubmission implements RenderSubmission, PartlyBound {
    /** Full sky and block light, packed as the game packs light. */
    static final int FULL_BRIGHT = 0xF000F0;

    private final RenderSubmission fallback;
    private final LogPort log;
    private final GameCalls calls;
    private final List<Consumer<PlayerFrame>> drawers = new CopyOnWriteArrayList<>();
    private final List<Consumer<LevelFrame>> frameDrawers = new CopyOnWriteArrayList<>();
    private final Map<String, RenderType> types = new ConcurrentHashMap<>();
    private final java.util.Set<String> unusable = ConcurrentHashMap.newKeySet();
    private volatile boolean listening;
    private volatile boolean failed;
    private final GameCamera camera;
    private volatile Method submit;
    private volatile Class<?> geometryCallback;

    FabricRenderSubmission(RenderSubmission fallback, LogPort log, GameCamera camera) {
        this.fallback = fallback;
        this.log = log;
        this.calls = new GameCalls("render submission", log);
        this.camera = camera;
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("render submission: the frame's 2D canvas and world gizmos",
                "drawing on players: render layers on the player renderer, render types other than text (translucency,"
                        + " glow) and the player's skin for an emote's skinned mesh");
    }

    @Override
    public Canvas canvas() {
        return fallback.canvas();
    }

    @Override
    public Gizmos gizmos() {
        return fallback.gizmos();
    }

    @Override
    public boolean eachPlayer(Consumer<PlayerFrame> drawer) {
        if (!listen()) {
            return false;
        }
        drawers.add(drawer);
        return true;
    }

    @Override
    public boolean eachFrame(Consumer<LevelFrame> drawer) {
        if (!listen()) {
            return false;
        }
        frameDrawers.add(drawer);
        return true;
    }

    /**
     * Registers the frame listener on the level render event that collects the frame's submits (after the
     * entities' own, before any is drawn) once; false (with one log line) where the game lacks it.
     */
    private synchronized boolean listen() {
        if (listening || failed) {
            return listening;
        }
        try {
            LevelRenderEvents.COLLECT_SUBMITS.register(this::frame);
            listening = true;
        } catch (LinkageError | RuntimeException e) {
            failed = true;
            log.log("ostrel", LogPort.Level.WARN,
                    "Ostrel: drawing on players is off on this game (no submit-collecting level render event): " + e,
                    null);
        }
        return listening;
    }

    private static Object objectMethod(Object proxy, Method method, Object[] args) {
        return switch (method.getName()) {
            case "equals" -> proxy == args[0];
            case "hashCode" -> System.identityHashCode(proxy);
            default -> "Ostrel " + method.getDeclaringClass().getSimpleName();
        };
    }

    /** One level frame: the frame to the level-frame drawers, then every player of the level to every drawer. */
    private void frame(LevelRenderContext context) {
        if (drawers.isEmpty() && frameDrawers.isEmpty()) {
            return;
        }
        calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            ClientLevel level = client == null ? null : client.level;
            if (level == null) {
                return Boolean.TRUE;
            }
            Vec3 camera = context.levelState().cameraRenderState.pos;
            Collector collector = new Collector(context.submitNodeCollector(), context.poseStack());
            if (!frameDrawers.isEmpty()) {
                LevelFrame f = new WholeFrame(camera, this.camera.read(GameCamera::rotation, () -> UNTURNED),
                        collector);
                for (Consumer<LevelFrame> drawer : frameDrawers) {
                    draw(frameDrawers, drawer, f, "drawing in the level");
                }
            }
            if (drawers.isEmpty()) {
                return Boolean.TRUE;
            }
            for (Player p : levelPlayers(client, level)) {
                Frame f = new Frame(p, camera, collector);
                for (Consumer<PlayerFrame> drawer : drawers) {
                    draw(drawers, drawer, f, "drawing on players");
                }
            }
            return Boolean.TRUE;
        }, () -> Boolean.TRUE);
    }

    /**
     * Runs one drawer on one frame or player; a drawer that throws (other than running out of memory) is
     * taken out of its list with one log line, so the game's frame goes on without it.
     */
    private <F> void draw(List<Consumer<F>> list, Consumer<F> drawer, F frame, String what) {
        try {
            drawer.accept(frame);
        } catch (OutOfMemoryError e) {
            throw e;
        } catch (RuntimeException | LinkageError | StackOverflowError e) {
            if (list.remove(drawer)) {
                log.log("ostrel", LogPort.Level.WARN, "Ostrel: " + what + " stopped for one drawer: " + e, null);
            }
        }
    }

    /**
     * The level's players: those the tab list names, looked up in the level by id (the one read of the
     * level's players, as the level view reads them).
     */
    private static List<Player> levelPlayers(Minecraft client, ClientLevel level) {
        ClientPacketListener connection = client.getConnection();
        if (connection == null) {
            return List.of();
        }
        List<Player> players = new ArrayList<>();
        for (PlayerInfo info : connection.getOnlinePlayers()) {
            UUID id = info.getProfile() == null ? null : info.getProfile().id();
            Player p = id == null ? null : level.getPlayerByUUID(id);
            if (p != null) {
                players.add(p);
            }
        }
        return players;
    }

    /**
     * The texture a render type of the mod names: "kind(texture)" or "kind:texture"; null when it names
     * none (such a submission is not drawn).
     */
    static String texture(String renderType) {
        if (renderType == null) {
            return null;
        }
        int open = renderType.indexOf('(');
        if (open > 0 && renderType.endsWith(")")) {
            String t = renderType.substring(open + 1, renderType.length() - 1);
            return t.isEmpty() ? null : t;
        }
        int colon = renderType.indexOf(':');
        if (colon > 0 && colon < renderType.length() - 1 && renderType.indexOf(':', colon + 1) > 0) {
            return renderType.substring(colon + 1);
        }
        return null;
    }

    /**
     * The game's render type for a render type of the mod, made once per texture; null when it names no
     * texture, or one the game refuses as an id (named once in the log; that geometry is not drawn, the
     * rest of the piece is).
     */
    private RenderType type(String renderType) {
        String texture = texture(renderType);
        if (texture == null || unusable.contains(texture)) {
            return null;
        }
        RenderType type = types.get(texture);
        if (type == null) {
            try {
                type = RenderTypes.text(Identifier.parse(texture));
            } catch (RuntimeException e) {
                if (unusable.add(texture)) {
                    log.log("ostrel", LogPort.Level.WARN, "Ostrel: geometry with the texture \"" + texture
                            + "\" is not drawn (the game refuses it as an id): " + e, null);
                }
                return null;
            }
            types.put(texture, type);
        }
        return type;
    }

    /** The collector's custom-geometry submission and its callback type, looked up on its first use. */
    private Method submitMethod(Object collector) throws NoSuchMethodException {
        Method m = submit;
        if (m == null || !m.getDeclaringClass().isInstance(collector)) {
            m = null;
            for (Method candidate : collector.getClass().getMethods()) {
                Class<?>[] p = candidate.getParameterTypes();
                if (candidate.getName().equals("submitCustomGeometry") && p.length == 3
                        && p[0] == PoseStack.class && p[1] == RenderType.class && p[2].isInterface()) {
                    m = candidate;
                    break;
                }
            }
            if (m == null) {
                throw new NoSuchMethodException("submitCustomGeometry(PoseStack, RenderType, callback)");
            }
            m.setAccessible(true);
            geometryCallback = m.getParameterTypes()[2];
            submit = m;
        }
        return m;
    }

    /** The mod's custom geometry into one frame's submit-node collector. */
    private final class Collector implements CustomGeometry.Collector {
        private final Object collector;
        private final PoseStack poseStack;

        Collector(Object collector, PoseStack poseStack) {
            this.collector = collector;
            this.poseStack = poseStack;
        }

        @Override
        public void submitCustomGeometry(CustomGeometry.Pose pose, String renderType, CustomGeometry.Callback callback) {
            RenderType type = type(renderType);
            if (type == null || collector == null) {
                return;
            }
            Method m;
            try {
                m = submitMethod(collector);
            } catch (NoSuchMethodException e) {
                throw new NoSuchMethodError(e.getMessage());
            }
            Class<?> callbackType = geometryCallback;
            Object renderer = Proxy.newProxyInstance(callbackType.getClassLoader(), new Class<?>[] {callbackType},
                    (proxy, method, args) -> {
                        if (method.getDeclaringClass() == Object.class) {
                            return objectMethod(proxy, method, args);
                        }
                        if (args != null && args.length == 2 && args[0] instanceof PoseStack.Pose gamePose
                                && args[1] instanceof VertexConsumer consumer) {
                            callback.emit(pose, (x, y, z, argb, u, v, overlay, light, nx, ny, nz) -> consumer
                                    .addVertex(gamePose, x, y, z).setColor(argb).setUv(u, v).setOverlay(overlay)
                                    .setLight(light).setNormal(nx, ny, nz));
                        }
                        return null;
                    });
            Reflected.call(m, collector, poseStack, type, renderer);
        }
    }

    /** The rotation of a camera that is not turned, for a frame whose camera is not read. */
    private static final float[] UNTURNED = {0, 0, 0, 1};

    /**
     * The level frame as a whole: the camera's position (the level render state's), its rotation (the main
     * camera's, which the game set up for this frame) and the frame's collector.
     */
    private record WholeFrame(Vec3 camera, float[] rotation, CustomGeometry.Collector collector)
            implements LevelFrame {
        @Override
        public float[] cameraRotation() {
            return rotation.clone();
        }

        @Override
        public double cameraX() {
            return camera.x;
        }

        @Override
        public double cameraY() {
            return camera.y;
        }

        @Override
        public double cameraZ() {
            return camera.z;
        }

        @Override
        public float partialTick() {
            return 0;
        }
    }

    /** One player of the frame, its model space placed relative to the camera. */
    private static final class Frame implements PlayerFrame {
        private final int entityId;
        private final UUID id;
        private final double x, y, z;
        private final float yaw;
        private final float age;
        private final CustomGeometry.Pose pose;
        private final CustomGeometry.Collector collector;

        Frame(Player p, Vec3 camera, CustomGeometry.Collector collector) {
            entityId = p.getId();
            id = p.getUUID();
            x = p.getX();
            y = p.getY();
            z = p.getZ();
            yaw = p.getYRot(1.0f);
            age = p.tickCount;
            this.collector = collector;
            pose = modelSpace(x - camera.x, y - camera.y, z - camera.z, yaw);
        }

        @Override
        public int entityId() {
            return entityId;
        }

        @Override
        public UUID playerId() {
            return id;
        }

        @Override
        public double x() {
            return x;
        }

        @Override
        public double y() {
            return y;
        }

        @Override
        public double z() {
            return z;
        }

        @Override
        public float bodyYaw() {
            return yaw;
        }

        @Override
        public float ageInTicks() {
            return age;
        }

        @Override
        public float partialTick() {
            return 0;
        }

        @Override
        public CustomGeometry.Pose pose() {
            return pose.copy();
        }

        @Override
        public CustomGeometry.Collector collector() {
            return collector;
        }

        @Override
        public int light() {
            return FULL_BRIGHT;
        }
    }

    /**
     * A player's model space as the game's living-entity renderer sets it up for its layers: moved to the
     * player's feet (camera relative), turned by 180 degrees minus the body's yaw about the vertical, mirrored
     * on x and y (models are drawn y down), scaled to the player's 15/16 and lifted by 1.501 blocks.
     */
    static CustomGeometry.Pose modelSpace(double dx, double dy, double dz, float bodyYaw) {
        double a = Math.toRadians(180.0 - bodyYaw);
        float c = (float) Math.cos(a), s = (float) Math.sin(a);
        float k = 0.9375f;
        CustomGeometry.Pose p = CustomGeometry.Pose.identity();
        // rotation about y, then scale (-k, -k, k): column j of R times the j-th scale
        float[] r = {c, 0, s, 0, 1, 0, -s, 0, c};
        float[] scale = {-k, -k, k};
        for (int row = 0; row < 3; row++) {
            for (int col = 0; col < 3; col++) {
                p.matrix[row * 4 + col] = r[row * 3 + col] * scale[col];
                p.normal[row * 3 + col] = r[row * 3 + col] * Math.signum(scale[col]);
            }
        }
        p.matrix[3] = (float) dx;
        p.matrix[7] = (float) dy;
        p.matrix[11] = (float) dz;
        return p.translate(0, -1.501f, 0);
    }
}
