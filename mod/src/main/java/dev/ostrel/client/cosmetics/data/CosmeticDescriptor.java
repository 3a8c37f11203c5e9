package dev.ostrel.client.cosmetics.data;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangParseException;
import dev.ostrel.client.molang.MolangParser;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.TreeSet;
import java.util.regex.Pattern;

/** A data piece's cosmetic.json, read and checked. */
public final class CosmeticDescriptor {
    static final Pattern ID = Pattern.compile("[a-z0-9_]{1,64}");

    /** How a particle entry decides to play. */
    public enum Rate { STEADY, BURST }

    public record ParticleEntry(String name, String effect, String bone, MolangExpr when, String state, String on,
            Rate rate, int cooldownTicks) {}

    public record TextureMeta(int frametime, boolean interpolate) {}

    public String id;
    public CosmeticSlot slot;
    public String type;
    public AttachPoint attachedBone;
    public String geometryFile = "model.geo.json";
    public String geometryIdentifier;
    public List<String> animationFiles = List.of("model.animation.json");
    public String textureFile = "texture.png";
    public TextureMeta textureMeta;
    public String emissiveFile;
    public Map<String, CosmeticOption> options = Map.of();
    public String init;
    public JsonObject stateMachine;
    public JsonObject physics;
    public List<ParticleEntry> particles = List.of();
    public List<String> hideVanilla = List.of();
    public List<String> conflicts = List.of();
    public int hideWith;
    public boolean showDuringEmote = true;
    public boolean hidden;
    public CompanionDefinition companion = CompanionDefinition.DEFAULT;
    public Map<String, BoneMaterial> materials = Map.of();

    private CosmeticDescriptor() {}

    public Optional<CosmeticOption> tintOption() {
        for (CosmeticOption o : options.values()) {
            if (o.type == CosmeticOption.Type.COLOR) {
                return Optional.of(o);
            }
        }
        return Optional.empty();
    }

    public static CosmeticDescriptor parse(String text, String source) {
        JsonElement root;
        try {
            root = JsonParser.parseString(text);
        } catch (RuntimeException e) {
            throw new DefinitionException(source, "not a JSON object: " + e.getMessage());
        }
        if (!root.isJsonObject()) {
            throw new DefinitionException(source, "not a JSON object: " + root);
        }
        return parse(root.getAsJsonObject(), source);
    }

    private static boolean present(JsonObject o, String key) {
        return o.has(key) && !o.get(key).isJsonNull();
    }

    public static CosmeticDescriptor parse(JsonObject o, String source) {
        CosmeticDescriptor d = new CosmeticDescriptor();
        int format = present(o, "format_version") ? o.get("format_version").getAsInt() : 1;
        if (format != 1) {
            throw new DefinitionException(source, "format_version " + format + " — this client reads 1");
        }
        String id = present(o, "id") ? o.get("id").getAsString() : "";
        if (!ID.matcher(id).matches()) {
            throw new DefinitionException(source, "id '" + id + "' must be [a-z0-9_]{1,64}");
        }
        d.id = id;
        String slotText = present(o, "slot") ? o.get("slot").getAsString() : "";
        d.slot = CosmeticSlot.byKey(slotText.trim().toLowerCase(Locale.ROOT)).orElseThrow(() -> new DefinitionException(
                source, "slot '" + slotText + "' is none of HEAD, BACK, WAIST, FEET, COMPANION"));
        d.type = present(o, "type") ? o.get("type").getAsString() : d.slot.key;
        if (present(o, "attached_bone")) {
            String a = o.get("attached_bone").getAsString();
            d.attachedBone = AttachPoint.parse(a).orElseThrow(() -> new DefinitionException(source,
                    "attached_bone '" + a + "' is none of HEAD, BODY, RIGHT_ARM, LEFT_ARM, RIGHT_LEG, LEFT_LEG, NONE"));
        } else {
            d.attachedBone = switch (d.slot) {
                case HEAD -> AttachPoint.HEAD;
                case COMPANION -> AttachPoint.NONE;
                default -> AttachPoint.BODY;
            };
        }
        if (present(o, "geometry")) {
            String g = o.get("geometry").getAsString();
            if (g.startsWith("#")) {
                d.geometryIdentifier = g.substring(1);
            } else {
                d.geometryFile = g;
            }
        }
        if (present(o, "geometry_identifier")) {
            d.geometryIdentifier = o.get("geometry_identifier").getAsString();
        }
        if (present(o, "animations")) {
            JsonElement a = o.get("animations");
            List<String> files = new ArrayList<>();
            if (a.isJsonArray()) {
                a.getAsJsonArray().forEach(x -> files.add(x.getAsString()));
            } else {
                files.add(a.getAsString());
            }
            d.animationFiles = List.copyOf(files);
        }
        if (present(o, "texture") && !o.get("texture").getAsString().isBlank()) {
            d.textureFile = o.get("texture").getAsString();
        }
        if (present(o, "texture_meta")) {
            JsonObject tm = o.get("texture_meta").getAsJsonObject();
            int ft = present(tm, "frametime") ? tm.get("frametime").getAsInt() : 1;
            if (ft < 1 || ft > 200) {
                throw new DefinitionException(source, "texture_meta.frametime must be between 1 and 200, got " + ft);
            }
            d.textureMeta = new TextureMeta(ft, present(tm, "interpolate") && tm.get("interpolate").getAsBoolean());
        }
        if (present(o, "emissive")) {
            d.emissiveFile = o.get("emissive").getAsString();
        }
        if (present(o, "options")) {
            Map<String, CosmeticOption> opts = new LinkedHashMap<>();
            for (Map.Entry<String, JsonElement> e : o.get("options").getAsJsonObject().entrySet()) {
                opts.put(e.getKey(), CosmeticOption.parse(source, e.getKey(), e.getValue()));
            }
            d.options = Collections.unmodifiableMap(opts);
        }
        if (present(o, "init")) {
            d.init = o.get("init").getAsString();
        }
        if (present(o, "state_machine")) {
            d.stateMachine = o.get("state_machine").getAsJsonObject();
        }
        if (present(o, "physics")) {
            d.physics = o.get("physics").getAsJsonObject();
        }
        if (present(o, "compatibility")) {
            JsonObject c = o.get("compatibility").getAsJsonObject();
            d.hideVanilla = strings(c, "hide_vanilla");
            d.conflicts = strings(c, "conflicts");
            int mask = 0;
            for (String w : strings(c, "hide_with")) {
                int b = HideRules.bits(w);
                if (b < 0) {
                    throw new DefinitionException(source, "compatibility.hide_with '" + w
                            + "' is none of helmet, chestplate, leggings, boots, elytra, parrot, parrot_left, parrot_right");
                }
                mask |= b;
            }
            d.hideWith = mask;
        }
        if (present(o, "show_during_emote")) {
            d.showDuringEmote = o.get("show_during_emote").getAsBoolean();
        }
        if (present(o, "hidden")) {
            d.hidden = o.get("hidden").getAsBoolean();
        }
        if (present(o, "materials")) {
            if (!o.get("materials").isJsonObject()) {
                throw new DefinitionException(source, "materials must be an object of bone → material");
            }
            Map<String, BoneMaterial> m = new LinkedHashMap<>();
            for (Map.Entry<String, JsonElement> e : o.get("materials").getAsJsonObject().entrySet()) {
                if (e.getKey().startsWith("_")) {
                    continue;
                }
                String word = e.getValue().getAsString();
                m.put(e.getKey(), BoneMaterial.parse(word).orElseThrow(() -> new DefinitionException(source,
                        "materials." + e.getKey() + " '" + word + "' is none of cutout, translucent, glow, glow_translucent")));
            }
            d.materials = Collections.unmodifiableMap(m);
        }
        if (present(o, "particles")) {
            d.particles = particles(o.get("particles").getAsJsonObject(), source);
        }
        if (d.attachedBone == AttachPoint.NONE && present(o, "companion")) {
            try {
                d.companion = CompanionDefinition.parse(o.get("companion"));
            } catch (CompanionDefinition.CompanionException e) {
                throw new DefinitionException(source, "companion — " + e.getMessage());
            }
        }
        return d;
    }

    private static List<String> strings(JsonObject o, String key) {
        if (!present(o, key)) {
            return List.of();
        }
        List<String> out = new ArrayList<>();
        JsonArray a = o.get(key).getAsJsonArray();
        a.forEach(x -> out.add(x.getAsString()));
        return List.copyOf(out);
    }

    static final Set<String> PARTICLE_FIELDS =
            new TreeSet<>(List.of("bone", "cooldown_ticks", "effect", "on", "rate", "state", "when"));
    static final Set<String> EVENTS = Set.of("land", "hit", "jump", "step");

    private static List<ParticleEntry> particles(JsonObject block, String source) {
        List<ParticleEntry> out = new ArrayList<>();
        for (Map.Entry<String, JsonElement> e : block.entrySet()) {
            String name = e.getKey();
            if (name.startsWith("_")) {
                continue;
            }
            String p = "particles." + name;
            if (!(e.getValue() instanceof JsonObject o)) {
                throw new DefinitionException(source, p + " must be an object");
            }
            for (String k : o.keySet()) {
                if (!PARTICLE_FIELDS.contains(k)) {
                    throw new DefinitionException(source,
                            p + ": unknown field \"" + k + "\" — known: " + String.join(", ", PARTICLE_FIELDS));
                }
            }
            String effect = present(o, "effect") ? o.get("effect").getAsString() : "";
            if (!ID.matcher(effect).matches()) {
                throw new DefinitionException(source, p + ": effect \"" + effect
                        + "\" must match [a-z0-9_]{1,64} — it is the file name under assets/brunde/particles/");
            }
            String bone = present(o, "bone") ? o.get("bone").getAsString() : "";
            if (bone.isBlank()) {
                throw new DefinitionException(source, p + ": \"bone\" names the bone or locator the effect hangs on");
            }
            boolean hasWhen = present(o, "when");
            boolean hasState = present(o, "state");
            if (hasWhen && hasState) {
                throw new DefinitionException(source, p + ": give either \"when\" (Molang) or \"state\", not both");
            }
            MolangExpr when = null;
            if (hasWhen) {
                try {
                    when = MolangParser.defaultParser().compile(o.get("when").getAsString());
                } catch (MolangParseException ex) {
                    throw new DefinitionException(source, p + ".when: " + ex.getMessage());
                }
            }
            String on = null;
            if (present(o, "on")) {
                on = o.get("on").getAsString();
                if (!EVENTS.contains(on)) {
                    throw new DefinitionException(source, p + ": on \"" + on + "\" is none of land, hit, jump, step");
                }
            }
            if (!hasWhen && !hasState && on == null) {
                throw new DefinitionException(source, p
                        + ": nothing says when it plays — give \"when\", \"state\" or \"on\" (a permanent effect is \"when\": \"1\")");
            }
            Rate rate = on != null ? Rate.BURST : Rate.STEADY;
            if (present(o, "rate")) {
                String r = o.get("rate").getAsString();
                rate = switch (r.trim().toLowerCase(Locale.ROOT)) {
                    case "steady" -> Rate.STEADY;
                    case "burst" -> Rate.BURST;
                    default -> throw new DefinitionException(source,
                            p + ": rate \"" + r + "\" is neither steady nor burst");
                };
            }
            if (on != null && rate != Rate.BURST) {
                throw new DefinitionException(source, p + ": an event is a moment — rate has to be \"burst\"");
            }
            int cooldown = 0;
            if (present(o, "cooldown_ticks")) {
                JsonElement c = o.get("cooldown_ticks");
                double v = c instanceof JsonPrimitive cp && cp.isNumber() ? cp.getAsDouble() : -1;
                if (v < 0 || v != Math.floor(v) || v > Integer.MAX_VALUE) {
                    throw new DefinitionException(source, p + ": cooldown_ticks is a whole number of ticks ≥ 0");
                }
                if (rate != Rate.BURST) {
                    throw new DefinitionException(source, p + ": a cooldown only means something between bursts");
                }
                cooldown = (int) v;
            }
            out.add(new ParticleEntry(name, effect, bone, when, hasState ? o.get("state").getAsString() : null, on, rate,
                    cooldown));
        }
        return List.copyOf(out);
    }
}
