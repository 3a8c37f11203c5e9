package dev.ostrel.client.cosmetics.data;

import dev.ostrel.client.bedrock.geometry.GeometryBone;
import dev.ostrel.client.bedrock.geometry.GeometryModel;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Optional;

/** How a bone is drawn: opaque or blended, lit or full-bright. Group order is this order. */
public enum BoneMaterial {
    CUTOUT("cutout", false, false),
    TRANSLUCENT("translucent", true, false),
    GLOW("glow", false, true),
    GLOW_TRANSLUCENT("glow_translucent", true, true);

    public final String key;
    public final boolean blended;
    public final boolean fullBright;

    BoneMaterial(String key, boolean blended, boolean fullBright) {
        this.key = key;
        this.blended = blended;
        this.fullBright = fullBright;
    }

    public static Optional<BoneMaterial> parse(String text) {
        String t = text.trim().toLowerCase(Locale.ROOT);
        for (BoneMaterial m : values()) {
            if (m.key.equals(t)) {
                return Optional.of(m);
            }
        }
        return Optional.empty();
    }

    /** One material per bone in bone order: its own entry, else its parent's, else cutout. */
    public static BoneMaterial[] resolve(GeometryModel model, Map<String, BoneMaterial> materials) {
        List<GeometryBone> bones = model.bones();
        BoneMaterial[] out = new BoneMaterial[bones.size()];
        for (int i = 0; i < bones.size(); i++) {
            out[i] = resolveOne(bones.get(i), materials);
        }
        return out;
    }

    private static BoneMaterial resolveOne(GeometryBone bone, Map<String, BoneMaterial> materials) {
        for (GeometryBone b = bone; b != null; b = b.parent()) {
            BoneMaterial m = materials.get(b.name());
            if (m != null) {
                return m;
            }
        }
        return CUTOUT;
    }
}
