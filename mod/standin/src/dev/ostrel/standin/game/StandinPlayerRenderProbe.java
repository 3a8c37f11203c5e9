package dev.ostrel.standin.game;

import com.mojang.blaze3d.vertex.PoseStack;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.GeometryCosmetic;
import dev.ostrel.client.api.cosmetics.WearerState;
import dev.ostrel.client.cosmetics.CosmeticsCatalog;
import dev.ostrel.client.cosmetics.CosmeticsManager;
import dev.ostrel.client.cosmetics.Loadout;
import dev.ostrel.client.emotes.Emote;
import dev.ostrel.client.emotes.EmoteData;
import dev.ostrel.client.emotes.EmoteLink;
import dev.ostrel.client.emotes.EmoteMeta;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteHost;
import dev.ostrel.client.platform.CustomGeometry;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.StringJoiner;
import java.util.UUID;
import net.fabricmc.fabric.api.client.rendering.v1.level.LevelRenderContext;
import net.fabricmc.fabric.api.client.rendering.v1.level.LevelRenderEvents;
import net.minecraft.client.Minecraft;
import net.minecraft.client.player.LocalPlayer;
import net.minecraft.client.renderer.SubmitNodeCollector;
import net.minecraft.client.renderer.state.level.LevelRenderState;
import net.minecraft.world.phys.Vec3;

/**
 * Test probes for what the mod draws on the level's players in the loaded game: a cosmetic worn by the
 * local player, a clip emote with a prop played by it, and one level frame in which the game fires its
 * submit-collecting level render event with a recording submit-node collector, the camera at (0, 66, 4):
 * 4 blocks south of the feet of a player who joined at (0, 64, 0) and 2 above them.
 */
public final class StandinPlayerRenderProbe {
    private StandinPlayerRenderProbe() {}

    public static final String CUBE = "probe_cube";
    public static final String CUBE_TEXTURE = "brunde:textures/probe/cube.png";
    private static final String EMOTE = "probe_prop_dance";

    /** A head piece that submits one quad at the model space's origin, and the local player wearing it. */
    public static void wearCube() {
        GeometryCosmetic cube = new GeometryCosmetic() {
            @Override
            public String id() {
                return CUBE;
            }

            @Override
            public CosmeticSlot slot() {
                return CosmeticSlot.HEAD;
            }

            @Override
            public void submit(CustomGeometry.Pose pose, CustomGeometry.Collector collector, int packedLight,
                    WearerState state) {
                collector.submitCustomGeometry(pose, "entity_cutout(" + CUBE_TEXTURE + ")", (p, sink) -> {
                    float[] out = new float[3];
                    float[][] corners = {{0, 0, 0}, {8, 0, 0}, {8, 0, 8}, {0, 0, 8}};
                    for (float[] c : corners) {
                        p.transformPosition(c[0] / 16f, c[1] / 16f, c[2] / 16f, out);
                        sink.vertex(out[0], out[1], out[2], 0xFFFFFFFF, c[0] / 8f, c[2] / 8f, 0, packedLight, 0, 1, 0);
                    }
                });
            }
        };
        CosmeticsCatalog.get().installBuiltinData(List.of(cube));
        CosmeticsManager.setEquipped(Loadout.of(Map.of(CosmeticSlot.HEAD, CUBE)));
    }

    /**
     * A back piece with two quads: the first names a texture that is no valid id, the second a valid one;
     * the local player wears it beside the cube.
     */
    public static void wearCapeWithABadTexture() {
        GeometryCosmetic cape = new GeometryCosmetic() {
            @Override
            public String id() {
                return "probe_cape";
            }

            @Override
            public CosmeticSlot slot() {
                return CosmeticSlot.BACK;
            }

            @Override
            public void submit(CustomGeometry.Pose pose, CustomGeometry.Collector collector, int packedLight,
                    WearerState state) {
                for (String texture : new String[] {"brunde:textures/Probe Cape!.png", "brunde:textures/probe/cape.png"}) {
                    collector.submitCustomGeometry(pose, "entity_translucent(" + texture + ")", (p, sink) -> {
                        float[] out = new float[3];
                        p.transformPosition(0, 0, 0.25f, out);
                        sink.vertex(out[0], out[1], out[2], 0xFFFFFFFF, 0, 0, 0, packedLight, 0, 0, 1);
                    });
                }
            }
        };
        CosmeticsCatalog.get().installBuiltinData(List.of(cape));
        CosmeticsManager.setEquipped(Loadout.of(Map.of(CosmeticSlot.HEAD, CUBE, CosmeticSlot.BACK, "probe_cape")));
    }

    private static int throwingCalls;

    /** A drawer on the render port that throws on every player it is handed; counts its calls. */
    public static void addThrowingDrawer() {
        dev.ostrel.client.platform.Platform.get().render().eachPlayer(frame -> {
            throwingCalls++;
            throw new IllegalStateException("probe drawer");
        });
    }

    public static int throwingCalls() {
        return throwingCalls;
    }

    /** The local player playing a looping clip emote that shows the sample cube prop from its first frame. */
    public static void playPropEmote() {
        String body = "{\"format_version\":1,\"length\":40,\"loop\":true,\"events\":[{\"type\":\"prop\","
                + "\"bone\":\"right_hand\",\"prop\":\"v2_sample_cube\",\"from\":0,\"to\":40}]}";
        EmoteEngine engine = new EmoteEngine(new LocalHost(), EmoteLink.NONE, () -> 0L, false);
        engine.catalog().applyManifest(List.of(new EmoteMeta(EMOTE, EMOTE, Emote.Category.DANCE, true, 40, false, 1,
                null, true, null, true, null, "", EmoteData.sha256(body))));
        engine.data().ensure(EMOTE);
        engine.data().accept(EMOTE, body);
        EmoteEngine.install(engine);
        engine.play(engine.catalog().byId(EMOTE));
        for (int i = 0; i < 3; i++) {
            engine.tick();
        }
    }

    /**
     * One level frame; what the collector received, one line per submission: its render type, its vertex
     * count and its first vertex (two decimals).
     */
    public static String frame() {
        Vec3 camera = new Vec3(0, 66, 4);
        LevelRenderState levelState = GameInternals.construct(LevelRenderState.class);
        levelState.cameraRenderState.pos = camera;
        PoseStack poseStack = new PoseStack();
        StandinSubmitNodes nodes = new StandinSubmitNodes(GameInternals.construct(PoseStack.Pose.class));
        LevelRenderContext context = new LevelRenderContext() {
            @Override
            public PoseStack poseStack() {
                return poseStack;
            }

            @Override
            public SubmitNodeCollector submitNodeCollector() {
                return nodes;
            }

            @Override
            public LevelRenderState levelState() {
                return levelState;
            }
        };
        LevelRenderEvents.COLLECT_SUBMITS.invoker().collectSubmits(context);
        StringJoiner lines = new StringJoiner("\n");
        for (StandinSubmitNodes.Submission s : nodes.submissions()) {
            StandinSubmitNodes.Vertex v = s.vertices().isEmpty() ? null : s.vertices().get(0);
            lines.add(s.renderType() + " x" + s.vertices().size() + (v == null ? ""
                    : String.format(Locale.ROOT, " at %.2f %.2f %.2f light %d", v.x(), v.y(), v.z(), v.light())));
        }
        return lines.toString();
    }

    /** The engine's view of the loaded game: its level and its local player, standing still. */
    private static final class LocalHost implements EmoteHost {
        @Override
        public boolean hasLevel() {
            return Minecraft.getInstance().level != null;
        }

        @Override
        public Actor localPlayer() {
            LocalPlayer p = Minecraft.getInstance().player;
            return p == null ? null : actor(p);
        }

        @Override
        public Actor player(UUID id) {
            LocalPlayer p = Minecraft.getInstance().player;
            return p != null && p.getUUID().equals(id) ? actor(p) : null;
        }

        private static Actor actor(LocalPlayer p) {
            return new Actor() {
                @Override
                public UUID uuid() {
                    return p.getUUID();
                }

                @Override
                public int entityId() {
                    return p.getId();
                }

                @Override
                public int tickCount() {
                    return p.tickCount;
                }

                @Override
                public double x() {
                    return p.getX();
                }

                @Override
                public double y() {
                    return p.getY();
                }

                @Override
                public double z() {
                    return p.getZ();
                }

                @Override
                public float bodyYaw() {
                    return p.getYRot(1.0f);
                }

                @Override
                public boolean usingItem() {
                    return false;
                }

                @Override
                public boolean riding() {
                    return false;
                }

                @Override
                public boolean gliding() {
                    return false;
                }

                @Override
                public boolean sleeping() {
                    return false;
                }

                @Override
                public boolean swimming() {
                    return false;
                }

                @Override
                public boolean underWater() {
                    return false;
                }

                @Override
                public float fallDistance() {
                    return 0;
                }

                @Override
                public boolean hurt() {
                    return false;
                }

                @Override
                public Boolean swinging() {
                    return Boolean.FALSE;
                }
            };
        }

        @Override
        public void releaseKey(Key key) {}

        @Override
        public void holdKey(Key key) {}

        @Override
        public int drainClicks(Key key) {
            return 0;
        }

        @Override
        public boolean firstPerson() {
            return false;
        }

        @Override
        public boolean thirdPersonBehind() {
            return true;
        }

        @Override
        public void setFirstPerson() {}

        @Override
        public void setThirdPersonBehind() {}

        @Override
        public void stopSprinting() {}

        @Override
        public void countEmote() {}
    }
}
