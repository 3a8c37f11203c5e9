package dev.ostrel.client.bedrock.geometry;

import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;

/** A baked model with live bones, ordered parents before children. */
public final class GeometryModel {
    private final String identifier;
    private final int textureWidth;
    private final int textureHeight;
    private final float visibleBoundsWidth;
    private final float visibleBoundsHeight;
    private final float[] visibleBoundsOffset;
    private final List<GeometryBone> bones;
    private final List<GeometryBone> roots;
    private final Map<String, GeometryBone> byName;

    private GeometryModel(RawGeometry raw, List<GeometryBone> bones) {
        this.identifier = raw.identifier();
        this.textureWidth = raw.textureWidth();
        this.textureHeight = raw.textureHeight();
        this.visibleBoundsWidth = raw.visibleBoundsWidth();
        this.visibleBoundsHeight = raw.visibleBoundsHeight();
        this.visibleBoundsOffset = raw.visibleBoundsOffset().clone();
        this.bones = List.copyOf(bones);
        List<GeometryBone> r = new ArrayList<>();
        Map<String, GeometryBone> m = new LinkedHashMap<>();
        for (GeometryBone b : bones) {
            if (b.parent() == null) {
                r.add(b);
            }
            m.put(b.name(), b);
        }
        this.roots = List.copyOf(r);
        this.byName = Collections.unmodifiableMap(m);
    }

    public static GeometryModel load(String json, String source) {
        return of(BedrockGeometryParser.parseSingle(json, source));
    }

    public static GeometryModel load(String json, String source, String identifier) {
        return of(BedrockGeometryParser.byIdentifier(BedrockGeometryParser.parse(json, source), identifier));
    }

    public static GeometryModel of(RawGeometry raw) {
        String ctx = raw.source() + " [" + raw.identifier() + "]";
        Map<String, RawGeometry.Bone> named = new LinkedHashMap<>();
        for (RawGeometry.Bone b : raw.bones()) {
            if (named.putIfAbsent(b.name(), b) != null) {
                throw new GeometryParseException(ctx + ": duplicate bone \"" + b.name() + "\"");
            }
        }
        for (RawGeometry.Bone b : raw.bones()) {
            if (b.parent() != null && !named.containsKey(b.parent())) {
                throw new GeometryParseException(ctx + ": bone \"" + b.name() + "\" has parent \"" + b.parent()
                        + "\", which does not exist");
            }
        }
        List<RawGeometry.Bone> order = new ArrayList<>(raw.bones().size());
        Set<String> placed = new HashSet<>();
        for (RawGeometry.Bone b : raw.bones()) {
            List<RawGeometry.Bone> walk = new ArrayList<>();
            Set<String> seen = new HashSet<>();
            RawGeometry.Bone at = b;
            while (at != null && !placed.contains(at.name())) {
                if (!seen.add(at.name())) {
                    StringBuilder ring = new StringBuilder();
                    for (RawGeometry.Bone w : walk) {
                        ring.append(w.name()).append(" \u2192 ");
                    }
                    ring.append(at.name());
                    throw new GeometryParseException(ctx + ": bone parent cycle: " + ring);
                }
                walk.add(at);
                at = at.parent() == null ? null : named.get(at.parent());
            }
            for (int i = walk.size() - 1; i >= 0; i--) {
                order.add(walk.get(i));
                placed.add(walk.get(i).name());
            }
        }
        Map<String, GeometryBone> live = new LinkedHashMap<>();
        List<GeometryBone> bones = new ArrayList<>(order.size());
        for (RawGeometry.Bone b : order) {
            BakedMesh mesh = GeometryBaker.bake(b, raw.textureWidth(), raw.textureHeight());
            GeometryBone bone = new GeometryBone(b, b.parent() == null ? null : live.get(b.parent()), mesh);
            live.put(b.name(), bone);
            bones.add(bone);
        }
        for (GeometryBone bone : bones) {
            BakedMesh mesh = bone.mesh();
            if (!mesh.hasSkin()) {
                continue;
            }
            GeometryBone[] skin = new GeometryBone[mesh.vertexCount()];
            for (int v = 0; v < skin.length; v++) {
                String target = mesh.skinName(v);
                if (target == null || target.isEmpty()) {
                    continue;
                }
                GeometryBone t = live.get(target);
                if (t == null) {
                    throw new GeometryParseException(ctx + ": bone \"" + bone.name() + "\" skins a vertex to \""
                            + target + "\", which does not exist");
                }
                skin[v] = t;
            }
            bone.skinBones = skin;
        }
        GeometryModel model = new GeometryModel(raw, bones);
        model.updateTransforms();
        return model;
    }

    public String identifier() {
        return identifier;
    }

    public int textureWidth() {
        return textureWidth;
    }

    public int textureHeight() {
        return textureHeight;
    }

    public float visibleBoundsWidth() {
        return visibleBoundsWidth;
    }

    public float visibleBoundsHeight() {
        return visibleBoundsHeight;
    }

    public float[] visibleBoundsOffset() {
        return visibleBoundsOffset.clone();
    }

    public List<GeometryBone> bones() {
        return bones;
    }

    public List<GeometryBone> roots() {
        return roots;
    }

    public Map<String, GeometryBone> byName() {
        return byName;
    }

    public int indexOf(String name) {
        GeometryBone b = byName.get(name);
        return b == null ? -1 : bones.indexOf(b);
    }

    public Optional<GeometryBone> find(String name) {
        return Optional.ofNullable(byName.get(name));
    }

    public GeometryBone bone(String name) {
        GeometryBone b = byName.get(name);
        if (b == null) {
            throw new GeometryParseException("geometry " + identifier + " has no bone \"" + name + "\" \u2014 known: "
                    + String.join(", ", byName.keySet()));
        }
        return b;
    }

    public void resetPose() {
        for (GeometryBone b : bones) {
            b.pose().reset();
        }
    }

    public void resetVisibility() {
        for (GeometryBone b : bones) {
            b.setVisible(true);
        }
    }

    public void updateTransforms() {
        for (GeometryBone b : bones) {
            b.updateTransform();
        }
    }

    public boolean locatorPosition(String name, float[] out) {
        for (GeometryBone b : bones) {
            if (b.locatorPosition(name, out)) {
                return true;
            }
        }
        return false;
    }

    public int quadCount() {
        int n = 0;
        for (GeometryBone b : bones) {
            n += b.mesh().quadCount();
        }
        return n;
    }
}
