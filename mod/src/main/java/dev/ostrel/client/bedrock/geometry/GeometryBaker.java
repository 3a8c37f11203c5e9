package dev.ostrel.client.bedrock.geometry;

import static dev.ostrel.client.bedrock.geometry.GeometryConvention.posY;
import static dev.ostrel.client.bedrock.geometry.GeometryConvention.rotX;
import static dev.ostrel.client.bedrock.geometry.GeometryConvention.rotY;
import static dev.ostrel.client.bedrock.geometry.GeometryConvention.rotZ;

/** Bakes a bone's cubes and poly mesh into a {@link BakedMesh} once per model. */
public final class GeometryBaker {
    private static final String[] FACE_NAMES = {"up", "down", "west", "north", "east", "south"};
    private static final int[][] FACE_CORNERS = {{5, 4, 0, 1}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 0, 3, 2}, {5, 1, 2, 6},
        {4, 5, 6, 7}};
    private static final float[][] FACE_NORMALS = {{0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, 1}};

    private GeometryBaker() {}

    public static BakedMesh bake(RawGeometry.Bone bone, int textureWidth, int textureHeight) {
        int quads = 0;
        for (RawGeometry.Cube c : bone.cubes()) {
            quads += c.faces() == null ? 6 : c.faces().size();
        }
        RawGeometry.PolyMesh poly = bone.polyMesh();
        if (poly != null) {
            quads += poly.polys().length;
        }
        if (quads == 0) {
            return BakedMesh.EMPTY;
        }
        float[] data = new float[quads * BakedMesh.VERTICES_PER_QUAD * BakedMesh.STRIDE];
        int[] cubeQuads = new int[bone.cubes().size()];
        int at = 0;
        for (int i = 0; i < cubeQuads.length; i++) {
            int before = at;
            at = cube(bone, bone.cubes().get(i), textureWidth, textureHeight, data, at);
            cubeQuads[i] = (at - before) / (BakedMesh.VERTICES_PER_QUAD * BakedMesh.STRIDE);
        }
        String[] skin = null;
        if (poly != null) {
            if (poly.skin() != null) {
                skin = new String[quads * BakedMesh.VERTICES_PER_QUAD];
            }
            poly(poly, textureWidth, textureHeight, data, at, skin);
        }
        return new BakedMesh(data, skin, cubeQuads);
    }

    private static int cube(RawGeometry.Bone bone, RawGeometry.Cube c, int tw, int th, float[] out, int at) {
        float inflate = c.inflate() != null ? c.inflate() : bone.inflate() != null ? bone.inflate() : 0f;
        boolean mirror = c.mirror() != null ? c.mirror() : bone.mirror();
        float[] o = c.origin();
        float[] s = c.size();
        float x0 = o[0] - inflate;
        float x1 = o[0] + s[0] + inflate;
        if (mirror) {
            float t = x0;
            x0 = x1;
            x1 = t;
        }
        float y0 = posY(o[1] + s[1] + inflate);
        float y1 = posY(o[1] - inflate);
        float z0 = o[2] - inflate;
        float z1 = o[2] + s[2] + inflate;
        float[][] corners = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {x0, y0, z1}, {x1, y0, z1},
            {x1, y1, z1}, {x0, y1, z1}};
        float[] rot = null;
        if (c.rotation() != null) {
            float[] r = c.rotation();
            float[] p = c.pivot();
            rot = new float[16];
            Mat4.identity(rot);
            float px = p[0];
            float py = posY(p[1]);
            float pz = p[2];
            Mat4.translate(rot, px, py, pz);
            Mat4.rotate(rot, 2, rotZ(r[2]));
            Mat4.rotate(rot, 1, rotY(r[1]));
            Mat4.rotate(rot, 0, rotX(r[0]));
            Mat4.translate(rot, -px, -py, -pz);
            float[] tmp = new float[3];
            for (float[] corner : corners) {
                Mat4.transformPoint(rot, corner[0], corner[1], corner[2], tmp);
                System.arraycopy(tmp, 0, corner, 0, 3);
            }
        }
        float u = c.boxUv()[0];
        float v = c.boxUv()[1];
        float dx = s[0];
        float dy = s[1];
        float dz = s[2];
        float[][] box = {
            {u + dz, v, u + dz + dx, v + dz},
            {u + dz + dx, v + dz, u + dz + 2 * dx, v},
            {u, v + dz, u + dz, v + dz + dy},
            {u + dz, v + dz, u + dz + dx, v + dz + dy},
            {u + dz + dx, v + dz, u + 2 * dz + dx, v + dz + dy},
            {u + 2 * dz + dx, v + dz, u + 2 * dz + 2 * dx, v + dz + dy}};
        for (int f = 0; f < 6; f++) {
            float[] rect;
            if (c.faces() == null) {
                rect = box[f];
            } else {
                RawGeometry.FaceUv face = c.faces().get(FACE_NAMES[f]);
                if (face == null) {
                    continue;
                }
                rect = new float[] {face.uv()[0], face.uv()[1], face.uv()[0] + face.uvSize()[0],
                    face.uv()[1] + face.uvSize()[1]};
            }
            float uS = rect[0] / tw;
            float vS = rect[1] / th;
            float uE = rect[2] / tw;
            float vE = rect[3] / th;
            float[][] uvs = {{uE, vS}, {uS, vS}, {uS, vE}, {uE, vE}};
            float nx = FACE_NORMALS[f][0];
            float ny = FACE_NORMALS[f][1];
            float nz = FACE_NORMALS[f][2];
            if (mirror) {
                nx = -nx;
            }
            if (rot != null) {
                float rx = rot[0] * nx + rot[1] * ny + rot[2] * nz;
                float ry = rot[4] * nx + rot[5] * ny + rot[6] * nz;
                float rz = rot[8] * nx + rot[9] * ny + rot[10] * nz;
                float len2 = rx * rx + ry * ry + rz * rz;
                if (len2 > 1e-9f) {
                    float inv = (float) (1 / Math.sqrt(len2));
                    rx *= inv;
                    ry *= inv;
                    rz *= inv;
                }
                nx = rx;
                ny = ry;
                nz = rz;
            }
            for (int n = 0; n < 4; n++) {
                int k = mirror ? 3 - n : n;
                float[] p = corners[FACE_CORNERS[f][k]];
                out[at++] = p[0];
                out[at++] = p[1];
                out[at++] = p[2];
                out[at++] = uvs[k][0];
                out[at++] = uvs[k][1];
                out[at++] = nx;
                out[at++] = ny;
                out[at++] = nz;
            }
        }
        return at;
    }

    private static void poly(RawGeometry.PolyMesh mesh, int tw, int th, float[] out, int at, String[] skin) {
        for (int[][] poly : mesh.polys()) {
            int n = poly.length;
            for (int k = 0; k < 4; k++) {
                int[] corner = poly[(n - 1) - Math.min(k, n - 1)];
                float[] p = mesh.positions()[corner[0]];
                float[] nm = mesh.normals()[corner[1]];
                float[] uv = mesh.uvs()[corner[2]];
                if (skin != null) {
                    skin[at / BakedMesh.STRIDE] = mesh.skin()[corner[0]];
                }
                out[at++] = p[0];
                out[at++] = posY(p[1]);
                out[at++] = p[2];
                if (mesh.normalizedUvs()) {
                    out[at++] = uv[0];
                    out[at++] = 1 - uv[1];
                } else {
                    out[at++] = uv[0] / tw;
                    out[at++] = uv[1] / th;
                }
                out[at++] = nm[0];
                out[at++] = -nm[1];
                out[at++] = nm[2];
            }
        }
    }
}
