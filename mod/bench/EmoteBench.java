import dev.ostrel.client.bedrock.RecordingCollector;
import dev.ostrel.client.emotes.anim.EmoteClip;
import dev.ostrel.client.emotes.engine.EmoteAvatar;
import dev.ostrel.client.emotes.engine.PropAssets;
import dev.ostrel.client.emotes.mesh.CMesh;
import dev.ostrel.client.emotes.mesh.SkinnedPlayerRenderer;
import dev.ostrel.client.platform.CustomGeometry;
import java.util.Locale;
import java.util.Optional;

/**
 * Figures for emotes: 20 players each playing a clip, evaluated (curves, rig, model pose) and skinned
 * and captured into the mesh submission every frame. Printed beside a baseline measured in the same run:
 * the same number of vertices transformed by one matrix each from flat arrays. Asserts nothing.
 *
 * <p>Usage: java -cp ostrel-mod.jar:gson.jar EmoteBench.java [frames]
 */
public final class EmoteBench {
    private static volatile double sink;
    static final int PLAYERS = 20;

    /** A looping 40-frame dance with Bezier keys on all 14 body bones. */
    static String clipJson() {
        String[] bones = {"root", "low_body", "body", "head", "right_arm", "low_right_arm", "right_hand", "left_arm",
            "low_left_arm", "left_hand", "right_leg", "low_right_leg", "left_leg", "low_left_leg"};
        StringBuilder b = new StringBuilder("{\"format_version\":1,\"length\":40,\"loop\":true,\"bones\":{");
        for (int i = 0; i < bones.length; i++) {
            b.append(i > 0 ? "," : "").append('"').append(bones[i]).append("\":{\"rotation\":{");
            String[] axes = {"x", "y", "z"};
            for (int a = 0; a < 3; a++) {
                b.append(a > 0 ? "," : "").append('"').append(axes[a]).append("\":[");
                for (int k = 0; k < 5; k++) {
                    double f = k * 10, v = Math.sin(i + a + k) * 0.6;
                    b.append(k > 0 ? "," : "").append(String.format(Locale.ROOT,
                            "{\"frame\":%.1f,\"value\":%.4f,\"left\":[%.1f,%.4f],\"right\":[%.1f,%.4f]}", f, v, f - 3, v,
                            f + 3, v));
                }
                b.append(']');
            }
            b.append("}}");
        }
        return b.append("}}").toString();
    }

    public static void main(String[] args) throws Exception {
        int frames = args.length > 0 ? Integer.parseInt(args[0]) : 2000;
        EmoteClip clip = EmoteClip.parse(clipJson(), "bench.brunde-anim.json");
        EmoteAvatar[] avatars = new EmoteAvatar[PLAYERS];
        PropAssets props = new PropAssets(EmoteBench.class.getClassLoader());
        for (int i = 0; i < PLAYERS; i++) {
            avatars[i] = new EmoteAvatar(i, props, id -> Optional.empty());
            avatars[i].start(clip, i * 7);
        }
        RecordingCollector collector = new RecordingCollector(false);
        CustomGeometry.Pose pose = CustomGeometry.Pose.identity();
        int vertsPerPlayer = SkinnedPlayerRenderer.mesh(false).vertexCount;
        System.out.printf(Locale.ROOT, "emotes: %d players, %d vertices each, %d frames, java %s%n", PLAYERS,
                vertsPerPlayer, frames, Runtime.version());

        // Warm up both loops, then measure each.
        run(avatars, collector, pose, frames / 4 + 1);
        baseline(vertsPerPlayer, frames / 4 + 1);
        long t0 = System.nanoTime();
        run(avatars, collector, pose, frames);
        long emote = System.nanoTime() - t0;
        t0 = System.nanoTime();
        baseline(vertsPerPlayer, frames);
        long base = System.nanoTime() - t0;
        double perFrame = emote / (double) frames, basePerFrame = base / (double) frames;
        System.out.printf(Locale.ROOT, "emotes: evaluate + skin + capture of %d players: %.1f us per frame "
                + "(%.2f us per player)%n", PLAYERS, perFrame / 1000, perFrame / 1000 / PLAYERS);
        System.out.printf(Locale.ROOT, "emotes: baseline, one matrix per vertex over flat arrays: %.1f us per frame; "
                + "ratio %.2f%n", basePerFrame / 1000, perFrame / basePerFrame);
        System.out.printf(Locale.ROOT, "emotes: %d vertices submitted (sink %.1f)%n", collector.vertexCount(), sink);
    }

    static void run(EmoteAvatar[] avatars, RecordingCollector collector, CustomGeometry.Pose pose, int frames) {
        for (int f = 0; f < frames; f++) {
            boolean tick = f % 3 == 0;
            for (EmoteAvatar a : avatars) {
                if (tick) {
                    a.tick();
                }
                a.evaluate((f % 3) / 3f);
                a.submitMesh(pose, collector, "skin", false, 15728880, 655360, CMesh.ALL_LAYERS);
            }
        }
    }

    static void baseline(int verts, int frames) {
        float[] pos = new float[verts * 3], out = new float[verts * 8];
        float[] m = new float[12];
        for (int i = 0; i < pos.length; i++) {
            pos[i] = i % 17;
        }
        double acc = 0;
        for (int f = 0; f < frames; f++) {
            m[0] = m[5] = m[10] = 1 + f * 1e-6f;
            for (int p = 0; p < PLAYERS; p++) {
                for (int v = 0; v < verts; v++) {
                    float x = pos[v * 3], y = pos[v * 3 + 1], z = pos[v * 3 + 2];
                    out[v * 8] = m[0] * x + m[1] * y + m[2] * z + m[3];
                    out[v * 8 + 1] = m[4] * x + m[5] * y + m[6] * z + m[7];
                    out[v * 8 + 2] = m[8] * x + m[9] * y + m[10] * z + m[11];
                }
                acc += out[(f + p) % out.length];
            }
        }
        sink += acc;
    }
}
