package dev.ostrel.client.bench;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/** The staged benchmark scenes: the arena commands and the entity summons, all relative to the player. */
public final class BenchScenes {
    public static final int ZOMBIES = 120;
    public static final int STANDS = 60;
    public static final int ARENA_HALF = 20;
    public static final int ARENA_HEIGHT = 8;

    private static final String[][] ARMOUR_SETS = {
        {"iron_helmet", "iron_chestplate", "iron_leggings", "iron_boots", "iron_sword"},
        {"diamond_helmet", "diamond_chestplate", "diamond_leggings", "diamond_boots", "diamond_axe"},
        {"golden_helmet", "golden_chestplate", "golden_leggings", "golden_boots", "golden_sword"},
    };
    private static final String[] DROPS = {"minecraft:diamond", "minecraft:redstone", "minecraft:iron_ingot",
        "minecraft:golden_apple", "minecraft:emerald", "minecraft:gold_ingot", "minecraft:lapis_lazuli",
        "minecraft:quartz"};
    private static final String[] FRAMED = {"minecraft:golden_apple", "minecraft:diamond_sword", "minecraft:shield",
        "minecraft:redstone", "minecraft:bow", "minecraft:netherite_pickaxe", "minecraft:trident", "minecraft:elytra"};
    private static final double[] LANE_Z = {8.5, 9.6, 10.6, 11.6, 12.5};
    private static final double[] LANE_X = {-0.15, -0.075, 0, 0.075, 0.15};
    private static final double[] LANE_Y = {0.5, 1.5, 2.5};
    private static final double[] HIDDEN_Z = {8.5, 10, 11.5, 12.5, 15.5, 17, 18.5, 19.5};
    private static final double[] HIDDEN_X = {-0.85, -0.75, -0.65, -0.55, 0.55, 0.65, 0.75, 0.85};
    private static final double[] HIDDEN_Y = {0.5, 2, 3.5, 5};

    private BenchScenes() {}

    /** Whether the scene (already lower-cased) stages entities. */
    public static boolean staged(String scene) {
        return scene.equals("hard") || scene.equals("armored") || scene.equals("occluded");
    }

    public static int drops(String scene) {
        return scene.equals("armored") ? 120 : 80;
    }

    public static int frames(String scene) {
        return scene.equals("armored") ? 60 : 40;
    }

    public static int entities(String scene) {
        return ZOMBIES + STANDS + drops(scene) + frames(scene);
    }

    /** The arena commands sent at the cut. */
    public static List<String> stage(String scene) {
        List<String> out = new ArrayList<>();
        out.add("kill @e[type=!player]");
        out.add("fill ~-20 ~ ~-20 ~20 ~8 ~20 minecraft:air");
        if (scene.equals("occluded")) {
            out.add("fill ~-20 ~ ~7 ~20 ~8 ~7 minecraft:stone");
            out.add("fill ~-20 ~ ~14 ~20 ~8 ~14 minecraft:stone");
            out.add("fill ~-2 ~ ~7 ~2 ~2 ~7 minecraft:air");
            out.add("fill ~-2 ~ ~14 ~2 ~2 ~14 minecraft:air");
        } else {
            out.add("fill ~-6 ~1 ~20 ~6 ~" + (scene.equals("armored") ? 6 : 4) + " ~20 minecraft:stone");
        }
        return out;
    }

    private static String pos(double x, double y, double z) {
        return String.format(Locale.ROOT, "~%.2f ~%.2f ~%.2f", x, y, z);
    }

    private static String ring(double r, double deg, double h) {
        double a = Math.toRadians(deg);
        return pos(r * Math.cos(a), h, r * Math.sin(a));
    }

    private static String zombie(String at, boolean armoured, int i) {
        String equipment;
        if (armoured) {
            String[] s = ARMOUR_SETS[i % 3];
            equipment = "equipment:{head:{id:\"minecraft:" + s[0] + "\",count:1},chest:{id:\"minecraft:" + s[1]
                    + "\",count:1},legs:{id:\"minecraft:" + s[2] + "\",count:1},feet:{id:\"minecraft:" + s[3]
                    + "\",count:1},mainhand:{id:\"minecraft:" + s[4] + "\",count:1},offhand:{id:\"minecraft:shield\",count:1}}";
        } else {
            equipment = "equipment:{head:{id:\"minecraft:golden_helmet\",count:1},mainhand:{id:\"minecraft:iron_sword\",count:1}}";
        }
        return "summon minecraft:zombie " + at + " {NoAI:1b,PersistenceRequired:1b,Invulnerable:1b,Silent:1b,NoGravity:1b,"
                + equipment + "}";
    }

    private static String stand(String at) {
        return "summon minecraft:armor_stand " + at + " {ShowArms:1b,NoGravity:1b,Invulnerable:1b,Silent:1b,equipment:"
                + "{mainhand:{id:\"minecraft:diamond_sword\",count:1},offhand:{id:\"minecraft:shield\",count:1},"
                + "head:{id:\"minecraft:carved_pumpkin\",count:1}}}";
    }

    private static String drop(String at, String item) {
        return "summon minecraft:item " + at + " {NoGravity:1b,Invulnerable:1b,Age:-32768s,PickupDelay:32767s,Item:{id:\""
                + item + "\",count:64}}";
    }

    private static String frame(double dx, double dy, double dz, int i, String item) {
        return "summon minecraft:item_frame " + pos(dx, dy, dz).replace(".00", "") + " {Facing:2b,Fixed:1b,"
                + "Invulnerable:1b,ItemRotation:" + (i % 8) + "b,Item:{id:\"" + item + "\",count:1}}";
    }

    /** The summon commands of a staged scene, in order. */
    public static List<String> summons(String scene) {
        return scene.equals("occluded") ? occluded() : ringList(scene.equals("armored"));
    }

    static List<String> ringList(boolean armoured) {
        List<String> out = new ArrayList<>();
        for (int i = 0; i < ZOMBIES; i++) {
            out.add(zombie(i < 60 ? ring(9, 6 * i, 0.5) : ring(15, 6 * i + 3, 0.5), armoured, i));
        }
        for (int i = 0; i < STANDS; i++) {
            out.add(stand(ring(12, 6 * i + 1.5, 0.5)));
        }
        int drops = armoured ? 120 : 80;
        int kinds = armoured ? 8 : 4;
        for (int i = 0; i < drops; i++) {
            out.add(drop(ring(i % 2 == 0 ? 7 : 18, i * (armoured ? 3.0 : 4.5), 1.0), DROPS[i % kinds]));
        }
        int frames = armoured ? 60 : 40;
        for (int i = 0; i < frames; i++) {
            out.add(frame((i % 10) - 5, i / 10 + 1, 19, i, FRAMED[i % kinds]));
        }
        return out;
    }

    static List<String> occluded() {
        List<String> out = new ArrayList<>();
        int[] lane = {0};
        int[] hidden = {0};
        for (int i = 0; i < ZOMBIES; i++) {
            out.add(zombie(place(i < 30, lane, hidden), false, i));
        }
        for (int i = 0; i < STANDS; i++) {
            out.add(stand(place(i < 15, lane, hidden)));
        }
        for (int i = 0; i < 80; i++) {
            out.add(drop(place(i < 20, lane, hidden), DROPS[i % 4]));
        }
        for (int i = 0; i < 40; i++) {
            int s = i % 2 == 0 ? -1 : 1;
            double x;
            double y;
            double z;
            if (i < 10) {
                int k = i / 2;
                x = k < 3 ? s * 3 : s * 5;
                y = k < 3 ? 2 * k : 2 * (k - 3) + 1;
                z = 6;
            } else {
                int k = (i - 10) / 2;
                x = s * (7 + k % 5);
                y = 1 + 2 * (k / 5);
                z = 13;
            }
            out.add(frame(x, y, z, i, FRAMED[i % 4]));
        }
        return out;
    }

    private static String place(boolean onLane, int[] lane, int[] hidden) {
        if (onLane) {
            int k = lane[0]++;
            double z = LANE_Z[k % 5];
            return pos(LANE_X[(k / 5) % 5] * z, LANE_Y[(k / 25) % 3], z);
        }
        int k = hidden[0]++;
        double z = HIDDEN_Z[k % 8];
        return pos(HIDDEN_X[(k / 8) % 8] * z, HIDDEN_Y[(k / 64) % 4], z);
    }
}
