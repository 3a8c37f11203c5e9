package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.testing.StandinGames;
import java.lang.reflect.Method;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The client state and the block shapes on the loaded game: the player's health, game mode, abilities, food,
 * movement, hands, equipment and inventory, the level's dimension, height, biomes, light, sidebar and blocks,
 * the client's pause, GUI scale, camera, movement and sprint keys, mouse, server, save folder, frame counter,
 * HUD and debug-overlay toggles and packs are read off (and the keys, camera and a first-person pose set on)
 * the game's own client, player, options, GUI, pack repository, level and pose stack.
 */
class StandinStateTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinPlayerProbe";
    private static final String CLIENT = "dev.ostrel.standin.game.StandinClientProbe";

    @TempDir
    Path game;

    /** A method of the mod's object, called across the game's class loader, by its arguments' types. */
    private static Object call(Object target, String method, Object... args) throws Exception {
        Class<?>[] types = new Class<?>[args.length];
        for (int i = 0; i < args.length; i++) {
            // a null stands for a text (the one kind of argument these calls leave out)
            types[i] = args[i] == null ? String.class : args[i] instanceof Integer ? int.class
                    : args[i] instanceof Boolean ? boolean.class : args[i].getClass();
        }
        Method m = target.getClass().getMethod(method, types);
        m.setAccessible(true);
        return m.invoke(target, args);
    }

    private static Object port(GameControl g, String name) throws Exception {
        return call(g.callStatic("dev.ostrel.client.platform.Platform", "get"), name);
    }

    private static List<Object> read(Object port, String... methods) throws Exception {
        List<Object> values = new ArrayList<>();
        for (String m : methods) {
            values.add(call(port, m));
        }
        return values;
    }

    private static final String[] PLAYER = {"pitch", "health", "maxHealth", "hurtTime", "dead", "spectator", "onGround",
            "sprinting", "rightHanded", "offhandHoldsItem", "singleplayer", "paused", "guiScale", "perspective"};

    @Test
    void thePlayersAndClientsStateIsReadOffTheGame() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        Object state = port(g, "state");
        assertEquals("dev.ostrel.client.fabric.FabricClientState", state.getClass().getName());
        g.joinWorld("state");
        g.tick(1);
        assertEquals(List.of(0.0f, 20.0f, 20.0f, 0, false, false, true, false, true, false, true, false, 2, "first"),
                read(state, PLAYER), "a player just joined, standing, at full health, the camera its own");

        g.callStatic(PROBE, "hurtSpectator");
        assertEquals(List.of(35.5f, 7.5f, 30.0f, 9, false, true, false, true, false, true, true, true, 3, "third_back"),
                read(state, PLAYER));
        assertEquals(null, call(state, "targetBlock"), "the crosshair is on nothing");
        g.callStatic(PROBE, "aimAtBlock");
        assertEquals(List.of(2, 63, -5), java.util.Arrays.stream((int[]) call(state, "targetBlock")).boxed().toList());
        g.callStatic(PROBE, "aimAtNothing");
        assertEquals(null, call(state, "targetBlock"), "a miss names a position, but no block is aimed at");
        // The game's font: narrow letters take less than the 6 units the port assumes without a game.
        assertEquals(List.of(21, 0, 0), List.of(call(state, "guiTextWidth", "Hi lit"), call(state, "guiTextWidth", ""),
                call(state, "guiTextWidth", (Object) null)));
        g.callStatic(PROBE, "die");
        assertEquals(true, call(state, "dead"), "no health left: dead or dying");

        g.leaveWorld();
        assertEquals(List.of(0.0f, 20.0f, 20.0f, 0, false, false, true, false, true, false),
                read(state, "pitch", "health", "maxHealth", "hurtTime", "dead", "spectator", "onGround", "sprinting",
                        "rightHanded", "offhandHoldsItem"), "no player: the neutral answers");
    }

    private static final String[] WORLD = {"eyeHeight", "absorption", "canBeHurt", "flying", "saturation", "dimension",
            "biome", "minY", "maxY", "blockLight"};

    /** An item as "id name xcount", or null for an empty slot. */
    private static String item(Object item) throws Exception {
        if (item == null) {
            return null;
        }
        return call(item, "id") + " " + call(item, "name") + " x" + call(item, "count") + " damage "
                + call(item, "damage") + "/" + call(item, "maxDamage") + " " + call(item, "enchantments");
    }

    private static List<String> items(Object state, String... slots) throws Exception {
        List<String> out = new ArrayList<>();
        for (String slot : slots) {
            out.add(item(call(state, "item", slot)));
        }
        return out;
    }

    @Test
    void thePlayersAbilitiesItemsAndWorldAreReadOffTheGame() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        Object state = port(g, "state");
        g.joinWorld("nether");
        g.tick(1);
        assertEquals(List.of((double) 1.62f, 0.0f, true, false, 5.0f, "minecraft:overworld", "plains", -64, 319, 0),
                read(state, WORLD), "a survival player just joined, standing in a dark overworld plain");
        assertEquals(java.util.Arrays.asList(null, null, null), items(state, "mainhand", "head", "offhand"));
        assertEquals(List.of(), call(state, "inventory"), "nothing carried");

        g.callStatic(PROBE, "equippedInTheNether");
        // The game's eye height is a float, passed on as it is. The player stands at x -0.5, so its block is
        // the one at x -1, not the one at 0 beside it (another biome, brighter).
        assertEquals(List.of((double) 1.27f, 4.0f, false, true, 1.5f, "minecraft:the_nether", "soul_sand_valley", 0,
                255, 11), read(state, WORLD), "a creative player flying in the nether");
        // Damage and enchantments are not read: every stack answers none.
        assertEquals(java.util.Arrays.asList("minecraft:diamond_sword Diamond Sword x1 damage 0/0 []",
                "minecraft:iron_helmet Iron Helmet x1 damage 0/0 []", null, null, null),
                items(state, "mainhand", "head", "chest", "offhand", "elbow"), "what it wears and holds; no such slot");
        List<String> carried = new ArrayList<>();
        for (Object it : (List<?>) call(state, "inventory")) {
            carried.add(item(it));
        }
        assertEquals(List.of("minecraft:diamond_sword Diamond Sword x1 damage 0/0 []",
                "minecraft:torch Torch x12 damage 0/0 []", "minecraft:iron_helmet Iron Helmet x1 damage 0/0 []"),
                carried, "the inventory's stacks in slot order, its empty slots left out");

        g.tick(1); // the next frame sets the camera up at the player's new place
        assertTrue(java.util.Arrays.equals(new double[] {-0.5, 70.25 + 1.27f, 2.75}, (double[]) call(state,
                "cameraPosition")), "the camera at the crouched player's eyes");

        g.callStatic(PROBE, "hurtSpectator");
        assertEquals(List.of(" Torch x3 damage 0/0 []"), items(state, "offhand"),
                "the off hand's torch, an item no registry holds, reads as a stack without an id");

        g.leaveWorld();
        assertEquals(List.of(1.62, 0.0f, false, false, 0.0f, "", "", -64, 319, 0), read(state, WORLD),
                "no player: the neutral answers");
        assertEquals(java.util.Arrays.asList((Object) null), items(state, "mainhand"));
        assertEquals(List.of(), call(state, "inventory"));
        assertEquals(null, call(state, "cameraPosition"), "no player, no camera");
    }

    @Test
    void aFirstPersonPoseIsMovedOnTheGamesPoseStack() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        Object state = port(g, "state");
        Object pose = g.callStatic(PROBE, "newPose");
        Method translate = state.getClass().getMethod("translatePose", Object.class, float.class, float.class,
                float.class);
        translate.setAccessible(true);
        Method translation = pose.getClass().getDeclaredMethod("translation");
        translation.setAccessible(true);
        assertEquals(true, translate.invoke(state, pose, 0.25f, -0.5f, 0.125f));
        assertEquals(true, translate.invoke(state, pose, 0.25f, 0f, 0f));
        assertTrue(java.util.Arrays.equals(new float[] {0.5f, -0.5f, 0.125f}, (float[]) translation.invoke(pose)),
                "both moves add up on the pose");
        assertEquals(false, translate.invoke(state, "not a pose", 1f, 1f, 1f), "anything else is no pose to move");
        assertEquals(false, translate.invoke(state, null, 1f, 1f, 1f));
    }

    @Test
    void theCameraAndTheMovementKeysAreTheGamesOwnOptions() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        Object state = port(g, "state");
        g.joinWorld("keys");
        for (String p : List.of("third_front", "third_back", "first")) {
            call(state, "setPerspective", p);
            assertEquals(p, call(state, "perspective"), "the camera type set and read back");
        }
        call(state, "setPerspective", "sideways");
        assertEquals("first", call(state, "perspective"), "a name that is no camera type changes nothing");

        assertEquals(List.of("W", "S", "A", "D", "Space", "Left Shift", ""),
                List.of(call(state, "movementKeyName", "forward"), call(state, "movementKeyName", "back"),
                        call(state, "movementKeyName", "left"), call(state, "movementKeyName", "right"),
                        call(state, "movementKeyName", "jump"), call(state, "movementKeyName", "sneak"),
                        call(state, "movementKeyName", "dance")), "each binding's key, nothing for an unknown one");
        call(state, "setMovementKey", "forward", true);
        call(state, "setMovementKey", "jump", true);
        assertEquals(List.of(true, false, true), List.of(call(state, "movementDown", "forward"),
                call(state, "movementDown", "back"), call(state, "movementDown", "jump")));
        call(state, "setMovementKey", "forward", false);
        assertEquals(false, call(state, "movementDown", "forward"), "let go again");

        // The sprint key is the game's own mapping too: set down through the port, held in the game.
        assertEquals("Left Control", call(state, "movementKeyName", "sprint"));
        call(state, "setSprintKey", true);
        assertEquals(List.of(true, true), List.of(g.callStatic(CLIENT, "sprintHeld"), call(state, "movementDown", "sprint")));
        call(state, "setSprintKey", false);
        assertEquals(false, g.callStatic(CLIENT, "sprintHeld"), "let go again");
    }

    private static final String[] CLIENT_QUERIES = {"server", "fps", "hudHidden", "debugTextShown", "sidebarTitle",
            "sidebarLines", "selectedPacks"};

    /** The client queries' answers as text (the port's records print their fields). */
    private static List<String> client(Object state) throws Exception {
        List<String> values = new ArrayList<>();
        for (Object v : read(state, CLIENT_QUERIES)) {
            values.add(String.valueOf(v));
        }
        return values;
    }

    @Test
    void theServerSaveFrameCounterHudTogglePacksAndSidebarAreTheClientsOwn() throws Exception {
        java.nio.file.Files.createDirectories(game.resolve("resourcepacks/Cool Pack"));
        java.nio.file.Files.write(game.resolve("resourcepacks/b.zip"), new byte[0]);
        GameControl g = StandinGames.launchWithMod(game);
        Object state = port(g, "state");
        assertEquals(false, call(state, "mouseCaptured"), "the title screen has the pointer");
        g.joinWorld("client");
        g.tick(1);
        assertEquals(true, call(state, "mouseCaptured"), "in the world with no screen the game holds the mouse");
        g.openScreen("pause");
        assertEquals(false, call(state, "mouseCaptured"), "a screen lets it go");
        g.openScreen(null);
        String vanilla = "Pack[title=Default, required=true]";
        assertEquals(List.of("null", "0", "false", "false", "null", "[]", "[" + vanilla + "]"), client(state),
                "a local world: no server, the counter not run yet, the HUD shown, no debug overlay, no sidebar,"
                        + " the required pack");
        assertEquals(game.resolve("saves").resolve("client"), call(state, "worldDir"),
                "the integrated server's save folder itself, not its \".\" entry");

        for (String scene : List.of("joinServer", "selectEveryPack", "hideHud", "showDebugOverlay", "sidebar")) {
            g.callStatic(CLIENT, scene);
        }
        // The sidebar as the game shows it: the hidden score and the other objective's left out, the highest
        // score first, a tie by name whatever its case, a team member's name between the team's texts.
        assertEquals(List.of("Server[address=play.example.net, name=Hub, realm=false]", "144", "true", "true",
                "Bed Wars", "[[R] Bob * 7, alice 3, Carol 3]", "[" + vanilla + ", Pack[title=Cool Pack, required=false], "
                        + "Pack[title=b.zip, required=false]]"), client(state));

        g.splitGui();
        assertEquals(false, call(state, "hudHidden"), "a split GUI keeps the toggle on its Hud, not in the options");
        g.callStatic(CLIENT, "hideHud");
        assertEquals(true, call(state, "hudHidden"));

        g.callStatic(CLIENT, "clearSidebar");
        assertEquals(java.util.Arrays.asList(null, List.of()), read(state, "sidebarTitle", "sidebarLines"),
                "no objective in the sidebar slot");
        g.callStatic(CLIENT, "sidebar");
        g.leaveWorld();
        assertEquals(java.util.Arrays.asList(null, List.of(), null), read(state, "sidebarTitle", "sidebarLines", "worldDir"),
                "no level, no sidebar and no integrated server");
    }

    @Test
    void blockShapesAnswerFromTheLevelsBlocks() throws Exception {
        GameControl g = StandinGames.launchWithMod(game);
        Object shapes = port(g, "blockShapes");
        assertEquals("dev.ostrel.client.fabric.FabricBlockShapes", shapes.getClass().getName());
        assertEquals("", call(shapes, "levelKey"), "no level open");
        assertEquals(false, call(shapes, "chunkLoaded", 0, 0));
        assertTrue(Double.isNaN((Double) call(shapes, "collisionTop", 0, 62, 0)), "no level, no blocks");

        g.joinWorld("first");
        Object first = call(shapes, "levelKey");
        assertNotEquals("", first);
        assertEquals(first, call(shapes, "levelKey"), "the same level gives the same key");
        assertEquals(true, call(shapes, "chunkLoaded", 100, -100));
        g.callStatic(PROBE, "placeBlocks");
        // The flat ground's top block, the air over it, a block placed on it, a slab and a flower placed on it,
        // which are no full cubes and give no top, the ground under the flower, and glass, which collides as a
        // full cube though it does not render as a solid one.
        List<Double> tops = new ArrayList<>();
        for (int[] at : new int[][] {{0, 62, 0}, {0, 63, 0}, {1, 63, 1}, {2, 63, 2}, {3, 63, 3}, {3, 62, 3},
                {4, 63, 4}}) {
            tops.add((Double) call(shapes, "collisionTop", at[0], at[1], at[2]));
        }
        assertEquals(List.of(1.0, Double.NaN, 1.0, Double.NaN, Double.NaN, 1.0, 1.0), tops);

        g.leaveWorld();
        assertEquals("", call(shapes, "levelKey"));
        g.joinWorld("second");
        Object second = call(shapes, "levelKey");
        assertNotEquals(first, second, "another world, another key");
        assertTrue(Double.isNaN((Double) call(shapes, "collisionTop", 1, 63, 1)), "the first world's block is not here");
    }
}
