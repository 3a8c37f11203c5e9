package dev.ostrel.client.emotes.mesh;

import dev.ostrel.client.emotes.rig.RigMatrices;
import dev.ostrel.client.emotes.rig.RigPose;

/** Linear blend skinning of a mesh by a rig pose into preallocated arrays. */
public final class MeshSkinner {
    public final CMesh mesh;
    public final float[] positions, normals;
    public final RigMatrices matrices = new RigMatrices();

    public MeshSkinner(CMesh mesh) {
        this.mesh = mesh;
        this.positions = mesh.positions.clone();
        this.normals = mesh.normals.clone();
    }

    public void skin(RigPose pose) {
        matrices.update(pose);
        skin(matrices);
    }

    public void skin(RigMatrices mats) {
        float[] m = mats.m;
        float[] rp = mesh.positions, rn = mesh.normals, w = mesh.weights;
        int[] bones = mesh.bones;
        for (int v = 0, n = mesh.vertexCount; v < n; v++) {
            float x = rp[v * 3], y = rp[v * 3 + 1], z = rp[v * 3 + 2];
            float nx = rn[v * 3], ny = rn[v * 3 + 1], nz = rn[v * 3 + 2];
            float px = 0, py = 0, pz = 0, qx = 0, qy = 0, qz = 0;
            for (int s = 0; s < 4; s++) {
                int b = bones[v * 4 + s];
                float wt = w[v * 4 + s];
                if (b < 0 || wt == 0) {
                    continue;
                }
                int o = b * 12;
                px += wt * (m[o] * x + m[o + 1] * y + m[o + 2] * z + m[o + 3]);
                py += wt * (m[o + 4] * x + m[o + 5] * y + m[o + 6] * z + m[o + 7]);
                pz += wt * (m[o + 8] * x + m[o + 9] * y + m[o + 10] * z + m[o + 11]);
                qx += wt * (m[o] * nx + m[o + 1] * ny + m[o + 2] * nz);
                qy += wt * (m[o + 4] * nx + m[o + 5] * ny + m[o + 6] * nz);
                qz += wt * (m[o + 8] * nx + m[o + 9] * ny + m[o + 10] * nz);
            }
            positions[v * 3] = px;
            positions[v * 3 + 1] = py;
            positions[v * 3 + 2] = pz;
            float len = (float) Math.sqrt(qx * qx + qy * qy + qz * qz);
            if (len <= 1e-6f) {
                normals[v * 3] = 0;
                normals[v * 3 + 1] = 1;
                normals[v * 3 + 2] = 0;
            } else {
                normals[v * 3] = qx / len;
                normals[v * 3 + 1] = qy / len;
                normals[v * 3 + 2] = qz / len;
            }
        }
    }
}
