package dev.ostrel.client.emotes.mesh;

import dev.ostrel.client.emotes.rig.RigPose;
import dev.ostrel.client.platform.CustomGeometry;

/** Draws the skinned player mesh: visible bones' faces of the enabled layers in one submission. */
public final class SkinnedPlayerRenderer {
    private static volatile CMesh wide, slim;

    private MeshSkinner wideSkinner, slimSkinner;
    private float[] buffer = new float[0];

    /** The generated mesh of a variant, built at first use. */
    public static CMesh mesh(boolean slimArms) {
        if (slimArms) {
            CMesh m = slim;
            if (m == null) {
                slim = m = PlayerMeshGenerator.generate(true);
            }
            return m;
        }
        CMesh m = wide;
        if (m == null) {
            wide = m = PlayerMeshGenerator.generate(false);
        }
        return m;
    }

    public MeshSkinner skinner(boolean slimArms) {
        if (slimArms) {
            if (slimSkinner == null) {
                slimSkinner = new MeshSkinner(mesh(true));
            }
            return slimSkinner;
        }
        if (wideSkinner == null) {
            wideSkinner = new MeshSkinner(mesh(false));
        }
        return wideSkinner;
    }

    public static String defaultRenderType(String skinTexture) {
        return "entity_translucent:" + skinTexture;
    }

    /** Skins the pose and submits it; returns the number of faces captured. */
    public int submit(CustomGeometry.Pose stack, CustomGeometry.Collector collector, RigPose pose, String skinTexture,
            boolean slimArms, int light, int overlay, int layerMask, int color, String renderType) {
        MeshSkinner s = skinner(slimArms);
        s.skin(pose);
        CMesh mesh = s.mesh;
        int need = mesh.faceCount() * 4 * 8;
        if (buffer.length < need) {
            buffer = new float[need];
        }
        int n = 0;
        for (CMesh.Layer layer : mesh.layers) {
            int bit = CMesh.layerBit(layer.name());
            if (bit != 0 && (layerMask & bit) == 0) {
                continue;
            }
            for (int f = layer.first(); f < layer.first() + layer.count(); f++) {
                if (!pose.visible[mesh.faceBone[f]]) {
                    continue;
                }
                for (int k = 0; k < 4; k++) {
                    int v = mesh.faces[f * 4 + k];
                    int o = n * 8;
                    buffer[o] = s.positions[v * 3] / 16f;
                    buffer[o + 1] = (24 - s.positions[v * 3 + 1]) / 16f;
                    buffer[o + 2] = s.positions[v * 3 + 2] / 16f;
                    buffer[o + 3] = mesh.uvs[v * 2];
                    buffer[o + 4] = mesh.uvs[v * 2 + 1];
                    buffer[o + 5] = s.normals[v * 3];
                    buffer[o + 6] = -s.normals[v * 3 + 1];
                    buffer[o + 7] = s.normals[v * 3 + 2];
                    n++;
                }
            }
        }
        if (n == 0) {
            return 0;
        }
        final float[] data = buffer;
        final int count = n;
        collector.submitCustomGeometry(stack, renderType == null ? defaultRenderType(skinTexture) : renderType,
                (p, sink) -> {
                    float[] pos = new float[3], nrm = new float[3];
                    for (int i = 0; i < count; i++) {
                        int o = i * 8;
                        p.transformPosition(data[o], data[o + 1], data[o + 2], pos);
                        p.transformNormal(data[o + 5], data[o + 6], data[o + 7], nrm);
                        sink.vertex(pos[0], pos[1], pos[2], color, data[o + 3], data[o + 4], overlay, light, nrm[0],
                                nrm[1], nrm[2]);
                    }
                });
        return count / 4;
    }
}
