package dev.ostrel.client.bedrock.geometry;

import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** A live bone: rest data in game model space, its pose and its current transform. */
public final class GeometryBone {
    private final String name;
    private final GeometryBone parent;
    private final List<GeometryBone> children = new ArrayList<>();
    private final float[] pivot;
    private final float[] restRotation;
    private final String binding;
    private final BakedMesh mesh;
    private final Map<String, float[]> locators;
    private final BonePose pose = new BonePose();
    private final float[] transform = new float[16];
    private boolean visible;
    private boolean effectivelyVisible;
    GeometryBone[] skinBones;

    GeometryBone(RawGeometry.Bone raw, GeometryBone parent, BakedMesh mesh) {
        this.name = raw.name();
        this.parent = parent;
        float[] p = raw.pivot();
        this.pivot = new float[] {GeometryConvention.posX(p[0]), GeometryConvention.posY(p[1]),
            GeometryConvention.posZ(p[2])};
        float[] r = raw.rotation();
        this.restRotation = new float[] {GeometryConvention.rotX(r[0]), GeometryConvention.rotY(r[1]),
            GeometryConvention.rotZ(r[2])};
        this.binding = raw.binding();
        this.mesh = mesh;
        Map<String, float[]> locs = new LinkedHashMap<>();
        raw.locators().forEach((k, v) -> locs.put(k, new float[] {GeometryConvention.posX(v[0]),
            GeometryConvention.posY(v[1]), GeometryConvention.posZ(v[2])}));
        this.locators = Collections.unmodifiableMap(locs);
        this.visible = !raw.neverRender();
        Mat4.identity(transform);
        if (parent != null) {
            parent.children.add(this);
        }
    }

    public String name() {
        return name;
    }

    public GeometryBone parent() {
        return parent;
    }

    public List<GeometryBone> children() {
        return Collections.unmodifiableList(children);
    }

    /** The pivot in game model space (a copy). */
    public float[] pivot() {
        return pivot.clone();
    }

    /** Rest rotation x, y, z in radians after conversion (a copy). */
    public float[] restRotation() {
        return restRotation.clone();
    }

    public String binding() {
        return binding;
    }

    public BakedMesh mesh() {
        return mesh;
    }

    public Map<String, float[]> locators() {
        return locators;
    }

    public BonePose pose() {
        return pose;
    }

    public void setVisible(boolean v) {
        visible = v;
    }

    public boolean visible() {
        return visible;
    }

    public boolean effectivelyVisible() {
        return effectivelyVisible;
    }

    /** The row-major 4 x 4 transform from rest (as baked) to posed positions; live, do not modify. */
    public float[] transform() {
        return transform;
    }

    /** One resolved bone per vertex (null entries mean this bone), or null without a skin. */
    public GeometryBone[] skinBones() {
        return skinBones;
    }

    public float[] vertexTransform(int vertex) {
        if (skinBones != null && skinBones[vertex] != null) {
            return skinBones[vertex].transform;
        }
        return transform;
    }

    public boolean locatorPosition(String locator, float[] out) {
        float[] l = locators.get(locator);
        if (l == null) {
            return false;
        }
        Mat4.transformPoint(transform, l[0], l[1], l[2], out);
        return true;
    }

    public void pivotPosition(float[] out) {
        Mat4.transformPoint(transform, pivot[0], pivot[1], pivot[2], out);
    }

    void updateTransform() {
        float[] m = transform;
        if (parent == null) {
            Mat4.identity(m);
            effectivelyVisible = visible;
        } else {
            System.arraycopy(parent.transform, 0, m, 0, 16);
            effectivelyVisible = visible && parent.effectivelyVisible;
        }
        BonePose p = pose;
        Mat4.translate(m, pivot[0] + p.posX, pivot[1] - p.posY, pivot[2] + p.posZ);
        Mat4.rotate(m, 2, restRotation[2] + GeometryConvention.rotZ(p.rotZ));
        Mat4.rotate(m, 1, restRotation[1] + GeometryConvention.rotY(p.rotY));
        Mat4.rotate(m, 0, restRotation[0] + GeometryConvention.rotX(p.rotX));
        if (p.scaleX != 1 || p.scaleY != 1 || p.scaleZ != 1) {
            Mat4.scale(m, p.scaleX, p.scaleY, p.scaleZ);
        }
        Mat4.translate(m, -pivot[0], -pivot[1], -pivot[2]);
    }
}
