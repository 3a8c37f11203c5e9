import dev.ostrel.client.bedrock.RecordingCollector;
import dev.ostrel.client.bedrock.animation.AnimationLibrary;
import dev.ostrel.client.bedrock.animation.AnimationPlayer;
import dev.ostrel.client.bedrock.animation.AnimationStateMachine;
import dev.ostrel.client.bedrock.geometry.GeometryModel;
import dev.ostrel.client.bedrock.geometry.GeometryRenderer;
import dev.ostrel.client.bedrock.particle.BedrockParticleParser;
import dev.ostrel.client.bedrock.particle.EmitterAnchor;
import dev.ostrel.client.bedrock.particle.ParticleEffect;
import dev.ostrel.client.bedrock.particle.ParticleEmitter;
import dev.ostrel.client.bedrock.particle.ParticleRenderer;
import dev.ostrel.client.molang.MolangParser;
import dev.ostrel.client.molang.MolangScope;
import dev.ostrel.client.platform.CustomGeometry;
import java.util.Locale;
import java.util.SplittableRandom;

/**
 * Figures for the model engine: baking and per-frame drawing of a 50-bone, 500-cube model with two
 * animations and a controller, and ticking and drawing a 1,000-particle emitter. Each figure is
 * printed beside a baseline measured in the same run (the same work done by a bare loop over flat
 * arrays), so the engine's own overhead reads as a ratio. Asserts nothing.
 *
 * <p>Usage: java -cp ostrel-mod.jar:gson.jar EngineBench.java [frames]
 */
public final class EngineBench {
    private static volatile double sink;

    public static void main(String[] args) {
        int frames = args.length > 0 ? Integer.parseInt(args[0]) : 2000;
        System.out.printf(Locale.ROOT, "engine: %d frames per figure, java %s%n", frames, Runtime.version());
        model(frames);
        particles(frames);
    }

    /** A body with four limbs of 12 bones each and a head: 50 bones, 10 cubes each. */
    static String modelJson() {
        StringBuilder b = new StringBuilder("{\"format_version\":\"1.12.0\",\"minecraft:geometry\":[{\"description\":"
                + "{\"identifier\":\"geometry.bench.creature\",\"texture_width\":128,\"texture_height\":128},\"bones\":[");
        int bones = 0;
        bones += bone(b, "body", null, 0, 24, 0, bones);
        bones += bone(b, "head", "body", 0, 30, 0, bones);
        for (int limb = 0; limb < 4; limb++) {
            String parent = "body";
            for (int k = 0; k < 12; k++) {
                String name = "limb" + limb + "_" + k;
                bones += bone(b, name, parent, (limb - 1.5) * 4, 20 - k, (limb % 2) * 2, bones);
                parent = name;
            }
        }
        b.setLength(b.length() - 1);
        return b.append("]}]}").toString();
    }

    private static int bone(StringBuilder b, String name, String parent, double x, double y, double z, int index) {
        b.append("{\"name\":\"").append(name).append('"');
        if (parent != null) {
            b.append(",\"parent\":\"").append(parent).append('"');
        }
        b.append(String.format(Locale.ROOT, ",\"pivot\":[%.2f,%.2f,%.2f],\"rotation\":[%d,0,%d],\"cubes\":[", x, y, z,
                index % 7, index % 5));
        for (int c = 0; c < 10; c++) {
            if (c > 0) {
                b.append(',');
            }
            b.append(String.format(Locale.ROOT, "{\"origin\":[%.2f,%.2f,%.2f],\"size\":[1.5,1,1.5],\"uv\":[%d,%d]",
                    x - 0.75 + c * 0.1, y - 1, z - 0.75, (c * 8) % 120, (index * 4) % 120));
            if (c % 3 == 0) {
                b.append(String.format(Locale.ROOT, ",\"pivot\":[%.2f,%.2f,%.2f],\"rotation\":[0,%d,15]", x, y, z,
                        c * 9));
            }
            if (c % 4 == 1) {
                b.append(",\"inflate\":0.1");
            }
            b.append('}');
        }
        b.append("]},");
        return 1;
    }

    static String animationJson() {
        StringBuilder walk = new StringBuilder();
        StringBuilder idle = new StringBuilder();
        for (int limb = 0; limb < 4; limb++) {
            for (int k = 0; k < 12; k++) {
                String name = "limb" + limb + "_" + k;
                walk.append(String.format(Locale.ROOT, "\"%s\":{\"rotation\":{\"0\":[0,0,0],\"0.25\":{\"post\":[%d,0,0],"
                        + "\"lerp_mode\":\"catmullrom\"},\"0.5\":[0,0,%d],\"0.75\":{\"vector\":[-%d,0,0],"
                        + "\"easing\":\"easeInOutSine\"},\"1\":[0,0,0]}},", name, 10 + k, k, 10 + k));
                idle.append(String.format(Locale.ROOT, "\"%s\":{\"rotation\":[\"math.sin(q.anim_time * 90 + %d) * 3\","
                        + "0,0]},", name, k * 30));
            }
        }
        walk.setLength(walk.length() - 1);
        idle.setLength(idle.length() - 1);
        return "{\"format_version\":\"1.8.0\",\"animations\":{"
                + "\"animation.bench.walk\":{\"loop\":true,\"bones\":{" + walk + ",\"head\":{\"position\":"
                + "[0,\"math.abs(math.sin(q.anim_time * 360)) * 0.4\",0]}}},"
                + "\"animation.bench.idle\":{\"loop\":true,\"animation_length\":4,\"bones\":{" + idle + "}}}}";
    }

    static void model(int frames) {
        MolangParser molang = MolangParser.defaultParser();
        String geo = modelJson();
        String anim = animationJson();
        GeometryModel model = null;
        int bakes = 200;
        long t0 = System.nanoTime();
        for (int i = 0; i < bakes; i++) {
            model = GeometryModel.load(geo, "bench.geo.json");
        }
        long bakeNs = (System.nanoTime() - t0) / bakes;
        AnimationLibrary lib = new AnimationLibrary(molang).load(anim, "bench.animation.json");
        MolangScope scope = molang.newScope();
        AnimationPlayer player = new AnimationPlayer(model, scope);
        player.addController(AnimationStateMachine.parse("{\"default_transition_ticks\":6,\"states\":["
                + "{\"name\":\"walk\",\"plays_when\":\"v.moving\",\"animations\":[\"animation.bench.walk\"]},"
                + "{\"name\":\"idle\",\"animations\":[\"animation.bench.idle\"]}]}", "bench.controller", lib));
        GeometryRenderer renderer = new GeometryRenderer(model);
        RecordingCollector counting = new RecordingCollector(false);
        CustomGeometry.Pose pose = CustomGeometry.Pose.identity();
        int vertices = model.quadCount() * 4;

        // Warm-up, then measure: a tick every third frame (60 fps over 20 ticks per second).
        for (int f = 0; f < frames; f++) {
            frame(player, renderer, counting, pose, scope, f);
        }
        counting.clear();
        long tickNs = 0;
        long frameNs = 0;
        for (int f = 0; f < frames; f++) {
            scope.setVariable("moving", (f / 300) % 2);
            if (f % 3 == 0) {
                long a = System.nanoTime();
                player.tick();
                tickNs += System.nanoTime() - a;
            }
            long a = System.nanoTime();
            player.apply((f % 3) / 3f);
            renderer.submit(pose, counting, "entity_cutout", 0xF000F0, 655360, -1);
            frameNs += System.nanoTime() - a;
            counting.clear();
        }
        // Baseline: one 4 x 3 matrix per vertex over the same flat float array, no bones, poses or callbacks.
        float[] src = new float[vertices * 8];
        float[] dst = new float[vertices * 8];
        SplittableRandom r = new SplittableRandom(1);
        for (int i = 0; i < src.length; i++) {
            src[i] = (float) r.nextDouble();
        }
        float[] m = {0.9f, 0.1f, 0, 1, -0.1f, 0.9f, 0, 2, 0, 0, 1, 3};
        for (int f = 0; f < frames; f++) {
            transformAll(src, dst, m);
        }
        long b0 = System.nanoTime();
        for (int f = 0; f < frames; f++) {
            m[3] = f;
            transformAll(src, dst, m);
        }
        long baseNs = (System.nanoTime() - b0) / frames;
        sink = dst[dst.length - 1];
        System.out.printf(Locale.ROOT, "model: %d bones, %d cubes, %d quads, %d vertices%n", model.bones().size(),
                countCubes(model), model.quadCount(), vertices);
        System.out.printf(Locale.ROOT, "  parse + bake          %9.1f us per model%n", bakeNs / 1000.0);
        System.out.printf(Locale.ROOT, "  animation tick        %9.1f us per tick (2 animations, 1 controller)%n",
                tickNs / 1000.0 / ((frames + 2) / 3));
        System.out.printf(Locale.ROOT, "  apply + draw          %9.1f us per frame%n", frameNs / 1000.0 / frames);
        System.out.printf(Locale.ROOT, "  baseline: bare loop   %9.1f us per frame (same vertices, one matrix)  ratio %.1fx%n",
                baseNs / 1000.0, (double) frameNs / frames / Math.max(1, baseNs));
    }

    private static int countCubes(GeometryModel model) {
        int n = 0;
        for (var b : model.bones()) {
            n += b.mesh().cubeCount();
        }
        return n;
    }

    private static void frame(AnimationPlayer player, GeometryRenderer renderer, RecordingCollector counting,
            CustomGeometry.Pose pose, MolangScope scope, int f) {
        scope.setVariable("moving", (f / 300) % 2);
        if (f % 3 == 0) {
            player.tick();
        }
        player.apply((f % 3) / 3f);
        renderer.submit(pose, counting, "entity_cutout", 0xF000F0, 655360, -1);
        counting.clear();
    }

    private static void transformAll(float[] src, float[] dst, float[] m) {
        for (int at = 0; at < src.length; at += 8) {
            float x = src[at];
            float y = src[at + 1];
            float z = src[at + 2];
            dst[at] = m[0] * x + m[1] * y + m[2] * z + m[3];
            dst[at + 1] = m[4] * x + m[5] * y + m[6] * z + m[7];
            dst[at + 2] = m[8] * x + m[9] * y + m[10] * z + m[11];
            dst[at + 3] = src[at + 3];
            dst[at + 4] = src[at + 4];
            float nx = src[at + 5];
            float ny = src[at + 6];
            float nz = src[at + 7];
            float rx = m[0] * nx + m[1] * ny + m[2] * nz;
            float ry = m[4] * nx + m[5] * ny + m[6] * nz;
            float rz = m[8] * nx + m[9] * ny + m[10] * nz;
            float len = (float) Math.sqrt(rx * rx + ry * ry + rz * rz);
            dst[at + 5] = rx / len;
            dst[at + 6] = ry / len;
            dst[at + 7] = rz / len;
        }
    }

    static final String PARTICLES = "{\"format_version\":\"1.10.0\",\"particle_effect\":{\"description\":"
            + "{\"identifier\":\"bench:swarm\",\"basic_render_parameters\":{\"material\":\"particles_blend\","
            + "\"texture\":\"swarm\"}},\"curves\":{\"variable.pop\":{\"type\":\"catmull_rom\","
            + "\"input\":\"v.particle_age\",\"horizontal_range\":\"v.particle_lifetime\",\"nodes\":[0,0.4,1,0.6,0]}},"
            + "\"components\":{\"emitter_rate_steady\":{\"spawn_rate\":400,\"max_particles\":1000},"
            + "\"emitter_shape_sphere\":{\"radius\":1.5},\"particle_lifetime_expression\":{\"max_lifetime\":1000},"
            + "\"particle_initial_speed\":0.5,\"particle_motion_dynamic\":{\"linear_acceleration\":[0,\"-0.2 + "
            + "v.particle_random_1 * 0.4\",0],\"linear_drag_coefficient\":0.5},"
            + "\"particle_initial_spin\":{\"rotation_rate\":\"v.particle_random_2 * 90\"},"
            + "\"particle_appearance_billboard\":{\"size\":[\"0.05 * v.pop\",\"0.05 * v.pop\"],"
            + "\"facing_camera_mode\":\"lookat_xyz\"},\"particle_appearance_tinting\":{\"color\":{\"gradient\":"
            + "[\"#00FFFFFF\",\"#FFFFC060\",\"#00FF4010\"]}}}}}";

    static void particles(int frames) {
        ParticleEffect fx = BedrockParticleParser.parse(PARTICLES, "bench.particle.json");
        ParticleEmitter e = new ParticleEmitter(fx);
        e.setRandom(new SplittableRandom(5));
        e.setAnchor(EmitterAnchor.at(0, 64, 0));
        e.start();
        while (e.count() < 1000) {
            e.tick();
        }
        ParticleRenderer renderer = new ParticleRenderer();
        renderer.setCamera(-1, 0, 0, 0, 1, 0, 4, 66, 6);
        renderer.setOrigin(4, 66, 6);
        RecordingCollector counting = new RecordingCollector(false);
        CustomGeometry.Pose pose = CustomGeometry.Pose.identity();
        int ticks = Math.max(100, frames / 3);
        for (int i = 0; i < ticks; i++) {
            e.tick();
            renderer.submit(e, pose, counting, "entity_translucent", 0.5f, 0xF000F0);
            counting.clear();
        }
        long tickNs = 0;
        long drawNs = 0;
        for (int i = 0; i < ticks; i++) {
            long a = System.nanoTime();
            e.tick();
            tickNs += System.nanoTime() - a;
            a = System.nanoTime();
            renderer.submit(e, pose, counting, "entity_translucent", 0.5f, 0xF000F0);
            drawNs += System.nanoTime() - a;
            counting.clear();
        }
        int n = e.count();
        // Baseline: semi-implicit Euler with drag over 1,000 particles in flat arrays, nothing evaluated.
        double[] p = new double[n * 3];
        double[] v = new double[n * 3];
        SplittableRandom r = new SplittableRandom(2);
        for (int i = 0; i < v.length; i++) {
            v[i] = r.nextDouble() - 0.5;
        }
        for (int i = 0; i < ticks; i++) {
            euler(p, v);
        }
        long b0 = System.nanoTime();
        for (int i = 0; i < ticks; i++) {
            euler(p, v);
        }
        long baseNs = (System.nanoTime() - b0) / ticks;
        sink = p[0];
        System.out.printf(Locale.ROOT, "particles: %d live (capacity %d), %d ticks%n", n, e.capacity(), ticks);
        System.out.printf(Locale.ROOT, "  emitter tick          %9.1f us per tick (curve, Molang motion, spawning)%n",
                tickNs / 1000.0 / ticks);
        System.out.printf(Locale.ROOT, "  draw (billboards)     %9.1f us per frame%n", drawNs / 1000.0 / ticks);
        System.out.printf(Locale.ROOT, "  baseline: bare Euler  %9.1f us per tick (same count, constants)  ratio %.1fx%n",
                baseNs / 1000.0, (double) tickNs / ticks / Math.max(1, baseNs));
    }

    private static void euler(double[] p, double[] v) {
        double dt = 0.05;
        for (int i = 0; i < p.length; i += 3) {
            v[i] += (0 - 0.5 * v[i]) * dt;
            v[i + 1] += (-0.1 - 0.5 * v[i + 1]) * dt;
            v[i + 2] += (0 - 0.5 * v[i + 2]) * dt;
            p[i] += v[i] * dt;
            p[i + 1] += v[i + 1] * dt;
            p[i + 2] += v[i + 2] * dt;
        }
    }
}
