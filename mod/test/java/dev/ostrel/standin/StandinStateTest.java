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
 * The client state and the block shapes on the loaded game: the player's health, game mode, movement and
 * hands, the client's pause, GUI scale, camera and movement keys, and the level's blocks are read off (and
 * the keys and camera set on) the game's own client, player, options and level.
 */
class StandinStateTest {
    private static final String PROBE = "dev.ostrel.standin.game.StandinPlayerProbe";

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
