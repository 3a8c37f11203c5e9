package dev.ostrel.client.bedrock.particle;

import dev.ostrel.client.platform.CustomGeometry;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * Draws an emitter's particles as camera-facing quads through the custom-geometry collector. The
 * game may run a submission's callback later in the frame, so every submission of a frame keeps its
 * own vertex buffer; the buffers are reused from the next frame on (a frame begins with setCamera).
 */
public final class ParticleRenderer {
    public static final int FULL_BRIGHT = 15728880;
    /** The game's packed overlay for "no hurt flash, no white flash". */
    public static final int NO_OVERLAY = 655360;
    private static final double AXIS_EPS = 1e-5;

    private double rx = -1;
    private double ry;
    private double rz;
    private double ux;
    private double uy = 1;
    private double uz;
    private double cx;
    private double cy;
    private double cz;
    private double ox;
    private double oy;
    private double oz;
    /** Most submissions kept apart within one frame before the oldest buffers are reused. */
    static final int MAX_BATCHES = 256;
    private final List<Batch> batches = new ArrayList<>();
    private int used;
    private Batch last;
    private float[] vertices = new float[0];
    private int[] colours = new int[0];
    private final ParticleAppearance look = new ParticleAppearance();
    private final double[] r = new double[3];
    private final double[] u = new double[3];
    private final double[] v = new double[3];
    private int lastVertices;

    public void setCamera(double rightX, double rightY, double rightZ, double upX, double upY, double upZ, double camX,
            double camY, double camZ) {
        rx = rightX;
        ry = rightY;
        rz = rightZ;
        ux = upX;
        uy = upY;
        uz = upZ;
        cx = camX;
        cy = camY;
        cz = camZ;
        used = 0;
    }

    /** Starts a new frame without moving the camera: earlier submissions' buffers may be reused. */
    public void beginFrame() {
        used = 0;
    }

    /** Vertex buffers of one submission and the callback that writes them. */
    private static final class Batch implements CustomGeometry.Callback {
        float[] vertices = new float[0];
        int[] colours = new int[0];
        int count;
        int light;
        private final float[] pos = new float[3];
        private final float[] nrm = new float[3];

        @Override
        public void emit(CustomGeometry.Pose p, CustomGeometry.VertexSink sink) {
            float[] d = vertices;
            for (int k = 0; k < count; k++) {
                int o = k * 8;
                p.transformPosition(d[o], d[o + 1], d[o + 2], pos);
                p.transformNormal(d[o + 5], d[o + 6], d[o + 7], nrm);
                sink.vertex(pos[0], pos[1], pos[2], colours[k], d[o + 3], d[o + 4], NO_OVERLAY, light, nrm[0], nrm[1],
                        nrm[2]);
            }
        }
    }

    private Batch nextBatch() {
        if (used >= MAX_BATCHES) {
            used = 0;
        }
        if (used == batches.size()) {
            batches.add(new Batch());
        }
        return batches.get(used++);
    }

    public void setOrigin(double x, double y, double z) {
        ox = x;
        oy = y;
        oz = z;
    }

    /** Vertices written in the last submit (8 floats each: position relative to the origin, u, v, normal). */
    public int lastVertexCount() {
        return lastVertices;
    }

    public float vertexValue(int vertex, int k) {
        return last.vertices[vertex * 8 + k];
    }

    public void submit(ParticleEmitter emitter, CustomGeometry.Pose pose, CustomGeometry.Collector collector,
            String renderType, float partialTick, int packedLight) {
        lastVertices = 0;
        int n = emitter.count();
        if (n == 0) {
            return;
        }
        Batch batch = nextBatch();
        if (batch.vertices.length < n * 32) {
            batch.vertices = new float[n * 32];
            batch.colours = new int[n * 4];
        }
        vertices = batch.vertices;
        colours = batch.colours;
        last = batch;
        ParticleEffect effect = emitter.effect();
        ParticleEffect.FacingMode mode = effect.billboard() == null ? ParticleEffect.FacingMode.ROTATE_XYZ
                : effect.billboard().facing();
        int at = 0;
        for (int i = 0; i < n; i++) {
            emitter.appearance(i, partialTick, look);
            if (look.alpha <= 0 || (look.sizeX == 0 && look.sizeY == 0)) {
                continue;
            }
            v[0] = cx - look.x;
            v[1] = cy - look.y;
            v[2] = cz - look.z;
            axes(mode, emitter.transform());
            double th = look.rotation;
            if (th != 0) {
                double c = Math.cos(Math.toRadians(th));
                double s = Math.sin(Math.toRadians(th));
                for (int k = 0; k < 3; k++) {
                    double rk = r[k];
                    double uk = u[k];
                    r[k] = rk * c + uk * s;
                    u[k] = uk * c - rk * s;
                }
            }
            double nx = r[1] * u[2] - r[2] * u[1];
            double ny = r[2] * u[0] - r[0] * u[2];
            double nz = r[0] * u[1] - r[1] * u[0];
            double bx = r[0] * look.sizeX;
            double by = r[1] * look.sizeX;
            double bz = r[2] * look.sizeX;
            if (nx * v[0] + ny * v[1] + nz * v[2] < 0) {
                bx = -bx;
                by = -by;
                bz = -bz;
                nx = -nx;
                ny = -ny;
                nz = -nz;
            }
            double tx = u[0] * look.sizeY;
            double ty = u[1] * look.sizeY;
            double tz = u[2] * look.sizeY;
            double px = look.x - ox;
            double py = look.y - oy;
            double pz = look.z - oz;
            int colour = look.packedColor();
            at = put(at, px - bx - tx, py - by - ty, pz - bz - tz, look.u0, look.v1, nx, ny, nz, colour);
            at = put(at, px - bx + tx, py - by + ty, pz - bz + tz, look.u0, look.v0, nx, ny, nz, colour);
            at = put(at, px + bx + tx, py + by + ty, pz + bz + tz, look.u1, look.v0, nx, ny, nz, colour);
            at = put(at, px + bx - tx, py + by - ty, pz + bz - tz, look.u1, look.v1, nx, ny, nz, colour);
        }
        lastVertices = at;
        if (at == 0) {
            return;
        }
        batch.count = at;
        batch.light = effect.lighting() ? packedLight : FULL_BRIGHT;
        collector.submitCustomGeometry(pose, renderType, batch);
    }

    private int put(int k, double x, double y, double z, double uu, double vv, double nx, double ny, double nz,
            int colour) {
        int o = k * 8;
        vertices[o] = (float) x;
        vertices[o + 1] = (float) y;
        vertices[o + 2] = (float) z;
        vertices[o + 3] = (float) uu;
        vertices[o + 4] = (float) vv;
        vertices[o + 5] = (float) nx;
        vertices[o + 6] = (float) ny;
        vertices[o + 7] = (float) nz;
        colours[k] = colour;
        return k + 1;
    }

    /** Sets r and u for the facing mode; v holds camera minus particle. */
    private void axes(ParticleEffect.FacingMode mode, EmitterTransform emitter) {
        switch (mode) {
            case ROTATE_XYZ -> {
                set(r, rx, ry, rz);
                set(u, ux, uy, uz);
            }
            case ROTATE_Y -> {
                normalise(r, rx, 0, rz, 1, 0, 0);
                set(u, 0, 1, 0);
            }
            case LOOKAT_XYZ -> {
                normalise(r, uy * v[2] - uz * v[1], uz * v[0] - ux * v[2], ux * v[1] - uy * v[0], rx, ry, rz);
                normalise(u, v[1] * r[2] - v[2] * r[1], v[2] * r[0] - v[0] * r[2], v[0] * r[1] - v[1] * r[0],
                        ux, uy, uz);
            }
            case LOOKAT_Y -> {
                normalise(r, -v[2], 0, v[0], rx, 0, rz);
                set(u, 0, 1, 0);
            }
            case DIRECTION_X -> {
                normalise(r, look.dirX, look.dirY, look.dirZ, rx, ry, rz);
                normalise(u, v[1] * r[2] - v[2] * r[1], v[2] * r[0] - v[0] * r[2], v[0] * r[1] - v[1] * r[0],
                        ux, uy, uz);
            }
            case DIRECTION_Y -> {
                normalise(r, uy * v[2] - uz * v[1], uz * v[0] - ux * v[2], ux * v[1] - uy * v[0], rx, ry, rz);
                normalise(u, look.dirX, look.dirY, look.dirZ, ux, uy, uz);
            }
            case DIRECTION_Z -> {
                double dx = look.dirX;
                double dy = look.dirY;
                double dz = look.dirZ;
                normalise(r, dz, 0, -dx, rx, ry, rz);
                normalise(u, dy * r[2] - dz * r[1], dz * r[0] - dx * r[2], dx * r[1] - dy * r[0], ux, uy, uz);
            }
            case EMITTER_TRANSFORM_XY -> {
                column(r, emitter, 0);
                column(u, emitter, 1);
            }
            case EMITTER_TRANSFORM_XZ -> {
                column(r, emitter, 0);
                column(u, emitter, 2);
            }
            case EMITTER_TRANSFORM_YZ -> {
                column(r, emitter, 1);
                column(u, emitter, 2);
            }
        }
    }

    private static void column(double[] out, EmitterTransform t, int c) {
        set(out, t.basis(0, c), t.basis(1, c), t.basis(2, c));
    }

    private static void set(double[] out, double x, double y, double z) {
        out[0] = x;
        out[1] = y;
        out[2] = z;
    }

    private static void normalise(double[] out, double x, double y, double z, double fx, double fy, double fz) {
        double len = Math.sqrt(x * x + y * y + z * z);
        if (len < AXIS_EPS) {
            set(out, fx, fy, fz);
        } else {
            set(out, x / len, y / len, z / len);
        }
    }

    /** The render type for an effect's material and texture. */
    public static String renderType(ParticleEffect effect, String texture) {
        String base = switch (effect.material()) {
            case PARTICLES_BLEND -> "entity_translucent";
            case PARTICLES_OPAQUE -> "entity_solid";
            case PARTICLES_ADD -> "eyes";
            case PARTICLES_ALPHA -> "entity_cutout";
        };
        return base + "(" + texture + ")";
    }

    /** The texture identifier of an effect, for example "embers" becomes brunde:particles/embers.png. */
    public static String textureId(ParticleEffect effect) {
        String t = effect.texture();
        if (t == null || t.isBlank()) {
            String id = effect.identifier();
            int colon = id.indexOf(':');
            t = colon >= 0 ? id.substring(colon + 1) : id;
        }
        t = t.trim().toLowerCase(Locale.ROOT);
        String ns = "brunde";
        int colon = t.indexOf(':');
        if (colon >= 0) {
            ns = t.substring(0, colon);
            t = t.substring(colon + 1);
        }
        if (t.indexOf('/') < 0) {
            t = "particles/" + t;
        }
        if (!t.endsWith(".png")) {
            t = t + ".png";
        }
        return ns + ":" + t;
    }
}
