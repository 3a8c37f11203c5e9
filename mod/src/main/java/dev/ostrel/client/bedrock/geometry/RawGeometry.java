package dev.ostrel.client.bedrock.geometry;

import java.util.List;
import java.util.Map;

/** A geometry as read from its file, in file units and file order. */
public record RawGeometry(String formatVersion, String source, String identifier, int textureWidth,
        int textureHeight, float visibleBoundsWidth, float visibleBoundsHeight, float[] visibleBoundsOffset,
        List<Bone> bones) {

    public record Bone(String name, String parent, float[] pivot, float[] rotation, boolean mirror, Float inflate,
            String binding, boolean neverRender, List<Cube> cubes, Map<String, float[]> locators, PolyMesh polyMesh) {}

    /** A box; {@code mirror} null means the bone's flag applies, {@code faces} null means box UV. */
    public record Cube(float[] origin, float[] size, Float inflate, Boolean mirror, float[] rotation, float[] pivot,
            float[] boxUv, Map<String, FaceUv> faces) {}

    public record FaceUv(float[] uv, float[] uvSize) {}

    /** Polygons of 3 or 4 corners; each corner holds position, normal and uv indices. */
    public record PolyMesh(boolean normalizedUvs, float[][] positions, float[][] normals, float[][] uvs,
            int[][][] polys, String[] skin) {}
}
