package dev.ostrel.client.bedrock.geometry;

import dev.ostrel.client.platform.CustomGeometry;
import java.util.List;

/**
 * Draws one model instance: transforms the baked vertices of the visible bones into reusable
 * snapshots (blocks, Y down) and hands them to the game's custom-geometry collector.
 */
public final class GeometryRenderer {
    public static final int FULL_BRIGHT = 15728880;
    /** The game's packed overlay for "no hurt flash, no white flash". */
    public static final int NO_OVERLAY = 655360;
    static final float TO_BLOCKS = 0.0625f;

    private final GeometryModel model;
    private int[] boneGroup;
    private int groups = 1;
    private Snapshot[] snapshots = {new Snapshot()};

    public GeometryRenderer(GeometryModel model) {
        this.model = model;
    }

    public void setBoneGroups(int[] boneGroup, int groups) {
        int bones = model.bones().size();
        if (boneGroup.length != bones) {
            throw new IllegalArgumentException("boneGroup has " + boneGroup.length + " entries for " + bones + " bones");
        }
        for (int g : boneGroup) {
            if (g < 0 || g >= groups) {
                throw new IllegalArgumentException("bone group " + g + " is not below " + groups);
            }
        }
        this.boneGroup = boneGroup.clone();
        this.groups = groups;
        Snapshot[] s = new Snapshot[groups];
        for (int i = 0; i < groups; i++) {
            s[i] = new Snapshot();
        }
        snapshots = s;
    }

    public int groupCount() {
        return boneGroup == null ? 1 : groups;
    }

    public void submit(CustomGeometry.Pose pose, CustomGeometry.Collector collector, String renderType, int light,
            int overlay, int color) {
        prepare();
        for (Snapshot s : snapshots) {
            s.submit(pose, collector, renderType, light, overlay, color);
        }
    }

    /** Updates the transforms and captures one snapshot per group. */
    public void prepare() {
        model.updateTransforms();
        for (Snapshot s : snapshots) {
            s.floats = 0;
        }
        List<GeometryBone> bones = model.bones();
        for (int i = 0; i < bones.size(); i++) {
            GeometryBone b = bones.get(i);
            if (b.effectivelyVisible()) {
                snapshots[group(i)].floats += b.mesh().vertexCount() * BakedMesh.STRIDE;
            }
        }
        for (Snapshot s : snapshots) {
            if (s.data.length < s.floats) {
                s.data = new float[s.floats];
            }
            s.floats = 0;
        }
        for (int i = 0; i < bones.size(); i++) {
            GeometryBone b = bones.get(i);
            if (b.effectivelyVisible() && !b.mesh().isEmpty()) {
                snapshots[group(i)].capture(b);
            }
        }
    }

    private int group(int bone) {
        return boneGroup == null ? 0 : boneGroup[bone];
    }

    public void submitGroup(CustomGeometry.Pose pose, CustomGeometry.Collector collector, int group,
            String renderType, int light, int overlay, int color) {
        Snapshot s = boneGroup == null ? snapshots[0] : snapshots[group];
        s.submit(pose, collector, renderType, light, overlay, color);
    }

    /** Submits this frame's snapshots again at full brightness without overlay; captures nothing. */
    public void submitEmissive(CustomGeometry.Pose pose, CustomGeometry.Collector collector, String emissiveType,
            int color) {
        for (Snapshot s : snapshots) {
            s.submit(pose, collector, emissiveType, FULL_BRIGHT, NO_OVERLAY, color);
        }
    }

    /** Floats captured for a group in the last prepare (8 per vertex). */
    public int capturedFloats(int group) {
        return snapshots[boneGroup == null ? 0 : group].floats;
    }

    private static final class Snapshot {
        float[] data = new float[0];
        int floats;
        private final float[] tmp = new float[3];
        private final float[] tmpNormal = new float[3];

        void capture(GeometryBone bone) {
            BakedMesh mesh = bone.mesh();
            float[] src = mesh.data();
            float[] dst = data;
            int at = floats;
            int n = mesh.vertexCount();
            GeometryBone[] skin = bone.skinBones();
            float[] m = bone.transform();
            for (int v = 0; v < n; v++) {
                if (skin != null) {
                    m = bone.vertexTransform(v);
                }
                int s = v * BakedMesh.STRIDE;
                float x = src[s];
                float y = src[s + 1];
                float z = src[s + 2];
                dst[at] = (m[0] * x + m[1] * y + m[2] * z + m[3]) * TO_BLOCKS;
                dst[at + 1] = (m[4] * x + m[5] * y + m[6] * z + m[7]) * TO_BLOCKS;
                dst[at + 2] = (m[8] * x + m[9] * y + m[10] * z + m[11]) * TO_BLOCKS;
                dst[at + 3] = src[s + 3];
                dst[at + 4] = src[s + 4];
                float nx = src[s + 5];
                float ny = src[s + 6];
                float nz = src[s + 7];
                float rx = m[0] * nx + m[1] * ny + m[2] * nz;
                float ry = m[4] * nx + m[5] * ny + m[6] * nz;
                float rz = m[8] * nx + m[9] * ny + m[10] * nz;
                float len = (float) Math.sqrt(rx * rx + ry * ry + rz * rz);
                if (len > 1e-6f) {
                    rx /= len;
                    ry /= len;
                    rz /= len;
                }
                dst[at + 5] = rx;
                dst[at + 6] = ry;
                dst[at + 7] = rz;
                at += BakedMesh.STRIDE;
            }
            floats = at;
        }

        void submit(CustomGeometry.Pose pose, CustomGeometry.Collector collector, String renderType, int light,
                int overlay, int color) {
            if (floats == 0) {
                return;
            }
            final float[] d = data;
            final int count = floats;
            collector.submitCustomGeometry(pose, renderType, (p, sink) -> {
                float[] pos = tmp;
                float[] nrm = tmpNormal;
                for (int at = 0; at < count; at += BakedMesh.STRIDE) {
                    p.transformPosition(d[at], d[at + 1], d[at + 2], pos);
                    p.transformNormal(d[at + 5], d[at + 6], d[at + 7], nrm);
                    sink.vertex(pos[0], pos[1], pos[2], color, d[at + 3], d[at + 4], overlay, light, nrm[0], nrm[1],
                            nrm[2]);
                }
            });
        }
    }
}
