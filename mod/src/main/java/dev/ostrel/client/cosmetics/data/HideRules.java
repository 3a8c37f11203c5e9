package dev.ostrel.client.cosmetics.data;

import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;

/** Worn equipment that hides a piece: hide words and their bits. */
public final class HideRules {
    private HideRules() {}

    public static final int HELMET = 1;
    public static final int CHESTPLATE = 2;
    public static final int LEGGINGS = 4;
    public static final int BOOTS = 8;
    public static final int ELYTRA = 16;
    public static final int PARROT_LEFT = 32;
    public static final int PARROT_RIGHT = 64;
    public static final int PARROT = PARROT_LEFT | PARROT_RIGHT;

    static final Map<String, Integer> WORDS = new LinkedHashMap<>();

    static {
        WORDS.put("helmet", HELMET);
        WORDS.put("chestplate", CHESTPLATE);
        WORDS.put("leggings", LEGGINGS);
        WORDS.put("boots", BOOTS);
        WORDS.put("elytra", ELYTRA);
        WORDS.put("parrot", PARROT);
        WORDS.put("parrot_left", PARROT_LEFT);
        WORDS.put("parrot_right", PARROT_RIGHT);
    }

    /** The bits of one word (trimmed, any case), or -1 for an unknown word. */
    public static int bits(String word) {
        Integer b = WORDS.get(word.trim().toLowerCase(Locale.ROOT));
        return b == null ? -1 : b;
    }

    /** The player's "hide_with" value over the definition's mask; an unknown word keeps the mask. */
    public static int effective(int mask, String value) {
        if (value == null || value.isBlank()) {
            return mask;
        }
        if (value.trim().equalsIgnoreCase("none")) {
            return 0;
        }
        int out = 0;
        for (String part : value.split(",")) {
            if (part.isBlank()) {
                continue;
            }
            int b = bits(part);
            if (b < 0) {
                return mask;
            }
            out |= b;
        }
        return out;
    }

    public static boolean hidden(int mask, int worn) {
        return (mask & worn) != 0;
    }

    public static String describe(int mask) {
        if (mask == 0) {
            return "none";
        }
        StringBuilder sb = new StringBuilder();
        String[] names = {"helmet", "chestplate", "leggings", "boots", "elytra"};
        int[] bits = {HELMET, CHESTPLATE, LEGGINGS, BOOTS, ELYTRA};
        for (int i = 0; i < names.length; i++) {
            if ((mask & bits[i]) != 0) {
                sb.append(sb.length() > 0 ? "," : "").append(names[i]);
            }
        }
        if ((mask & PARROT) == PARROT) {
            sb.append(sb.length() > 0 ? "," : "").append("parrot");
        } else {
            if ((mask & PARROT_LEFT) != 0) {
                sb.append(sb.length() > 0 ? "," : "").append("parrot_left");
            }
            if ((mask & PARROT_RIGHT) != 0) {
                sb.append(sb.length() > 0 ? "," : "").append("parrot_right");
            }
        }
        return sb.toString();
    }
}
