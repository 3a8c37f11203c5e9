package dev.ostrel.standin.game;

import dev.ostrel.client.emotes.Emote;
import dev.ostrel.client.emotes.EmoteLink;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteHost;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.HumanoidModelHook;
import dev.ostrel.client.hook.LivingEntityRendererEmoteLayerHook;
import dev.ostrel.client.hook.PlayerModelEmoteHook;
import java.util.List;
import java.util.Locale;
import java.util.StringJoiner;
import net.minecraft.client.Minecraft;
import net.minecraft.client.model.HumanoidModel;
import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.client.model.player.PlayerModel;
import net.minecraft.client.renderer.entity.state.AvatarRenderState;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.entity.player.Player;

/**
 * Test probes for the player models of the loaded game as its player renderer poses them: per player of
 * the level, the level extracts a fresh render state (the woven extraction hooks see the player and its
 * state), then the renderer sets up its skin model for that state, re-asserts it before each layer, and
 * the armour layer sets up its armour model (a player model no renderer holds) for the same state. The
 * model hooks are reached through their bodies under their keys, as their targets are the game's models.
 */
public final class StandinEmotePoseProbe {
    private StandinEmotePoseProbe() {}

    private static final String HUMANOID = "HumanoidModelMixin";
    private static final String PLAYER = "PlayerModelEmoteMixin";
    private static final String LAYER = "LivingEntityRendererEmoteLayerMixin";

    /** The clip's right arm raised forward and up, and its head nodding (x rotations in radians). */
    public static final float WAVE_ARM = -2.5f, WAVE_NOD = 0.7f;

    private static PlayerModel skin;
    private static PlayerModel armour;

    /** An engine with no host where the local player previews a looping wave that raises its right arm. */
    public static void waveLocalPlayer() {
        EmoteEngine engine = new EmoteEngine(EmoteHost.NONE, EmoteLink.NONE, () -> 0L, false);
        Emote wave = new Emote("probe_wave", "Wave", Emote.Category.GESTURE, true, 20, false,
                (pose, t) -> {
                    pose.rArmX = WAVE_ARM;
                    pose.headX = WAVE_NOD;
                });
        engine.setPreview(Minecraft.getInstance().player.getId(), wave);
        EmoteEngine.install(engine);
    }

    /**
     * One frame of the level's players. Per player, one line: its name, then the skin model's and the
     * armour model's right arm, left arm and head x rotations, and the number of their parts left hidden
     * (two decimals).
     */
    public static String frame() {
        if (skin == null) {
            skin = new PlayerModel(null, false);
            armour = new PlayerModel(null, false);
        }
        List<String> woven = StandinGame.current().wovenHooks();
        StringJoiner lines = new StringJoiner("\n");
        for (Entity e : Minecraft.getInstance().level.entitiesForRendering()) {
            if (!(e instanceof Player p)) {
                continue;
            }
            AvatarRenderState state = extract(woven, p);
            pose(woven, skin, state);
            if (woven.contains(LAYER)) {
                HookGuard.run(LAYER + ".beforeLayer", () -> LivingEntityRendererEmoteLayerHook.beforeLayer(skin));
            }
            pose(woven, armour, state);
            lines.add(p.getGameProfile().name() + " skin " + describe(skin) + " armour " + describe(armour));
        }
        return lines.toString();
    }

    private static AvatarRenderState extract(List<String> woven, Player p) {
        float partialTick = 0.5f;
        AvatarRenderState state = GameInternals.construct(AvatarRenderState.class);
        for (String hook : new String[] {"LevelRendererStatePoolMixin", "LevelExtractorStatePoolMixin"}) {
            if (woven.contains(hook)) {
                Woven.injectReturn(hook, "ostrel$extractEntityStart", null);
                Woven.injectReturn(hook, "ostrel$extractEntityReturn", state, p, partialTick);
            }
        }
        return state;
    }

    private static void pose(List<String> woven, PlayerModel model, AvatarRenderState state) {
        model.setupAnim(state);
        if (woven.contains(HUMANOID)) {
            HookGuard.run(HUMANOID + ".setupAnim", () -> HumanoidModelHook.setupAnim(model, state));
        }
        if (woven.contains(PLAYER)) {
            HookGuard.run(PLAYER + ".setupAnim", () -> PlayerModelEmoteHook.setupAnim(model, state));
        }
    }

    private static String describe(HumanoidModel<?> m) {
        int hidden = 0;
        for (ModelPart part : m.allParts()) {
            hidden += part.visible ? 0 : 1;
        }
        return String.format(Locale.ROOT, "%.2f %.2f %.2f hidden %d", m.rightArm.xRot, m.leftArm.xRot, m.head.xRot,
                hidden);
    }
}
