package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.standin.loader.LaunchOptions;
import dev.ostrel.standin.loader.StandinLoader;
import dev.ostrel.testing.TestConfig;
import java.lang.reflect.Method;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The game's main camera through the Fabric binding, on 26.1's getter name and on 26.2's: the client state's
 * camera position and pose and the level frame's rotation (which turns the mod's particle quads) follow the
 * camera the game set up, wherever the camera type or a camera mod put it, not the player's eyes; a game with
 * neither getter name says so once and answers the eyes and the unturned frame.
 */
class StandinCameraTest {
    private static final String CAMERA = "dev.ostrel.standin.game.StandinCameraProbe";
    /** The player's eyes where it joins: feet at (0, 64, 0), eye height 1.62. */
    private static final double EYES = 64 + 1.62f;
    private static final double S30 = 0.5, C30 = Math.sqrt(3) / 2;
    private static final double S20 = Math.sin(Math.toRadians(20)), C20 = Math.cos(Math.toRadians(20));
    private static final double R2 = Math.sqrt(0.5);

    @TempDir
    Path game;

    private static Object call(Object target, String method) throws Exception {
        Method m = target.getClass().getMethod(method);
        m.setAccessible(true);
        return m.invoke(target);
    }

    private static Object state(GameControl g) throws Exception {
        return call(g.callStatic("dev.ostrel.client.platform.Platform", "get"), "state");
    }

    private static GameControl launch(Path dir, String version) throws Exception {
        Files.createDirectories(dir.resolve("mods"));
        Files.copy(TestConfig.modJar(), dir.resolve("mods").resolve("ostrel-mod.jar"));
        return StandinLoader.launch(LaunchOptions.forTest(dir).withGameVersion(version));
    }

    /**
     * One scene: the probes that set it (before the frame that sets the camera up; "turnedByAMod" after it),
     * then the camera's position, its yaw and pitch, and the camera's left and up in the world.
     */
    private record Scene(String name, List<String> before, List<String> after, double[] position, double yaw,
                         double pitch, double[] left, double[] up) {}

    private static final List<Scene> SCENES = List.of(
            new Scene("first person, facing south", List.of("firstPerson"), List.of(),
                    new double[] {0, EYES, 0}, 0, 0, new double[] {1, 0, 0}, new double[] {0, 1, 0}),
            // Looking west and 30 degrees down: the camera 4 blocks back along the view, east of and above the eyes.
            new Scene("third person behind", List.of("faceWestLookingDown", "behind"), List.of(),
                    new double[] {4 * C30, EYES + 4 * S30, 0}, 90, 30, new double[] {0, 0, 1},
                    new double[] {-S30, C30, 0}),
            // In front, turned round: looking east and 30 degrees up at the player from west of and below it.
            new Scene("third person in front", List.of("faceWestLookingDown", "inFront"), List.of(),
                    new double[] {-4 * C30, EYES - 4 * S30, 0}, 270, -30, new double[] {0, 0, -1},
                    new double[] {-S30, C30, 0}),
            // A camera mod's camera: south-east and 20 degrees up, its left north-east, wherever the player looks.
            new Scene("turned by a mod", List.of("faceWestLookingDown", "firstPerson"), List.of("turnedByAMod"),
                    new double[] {3, 70, -2}, -45, -20, new double[] {R2, 0, -R2},
                    new double[] {-S20 * R2, C20, -S20 * R2}));

    @ParameterizedTest(name = "game {0}")
    @ValueSource(strings = {"26.1.2", "26.2"})
    void theCameraThePortsAnswerIsTheOneTheGameSetUp(String version) throws Exception {
        GameControl g = launch(game, version);
        try {
            Object state = state(g);
            assertEquals(null, call(state, "cameraPosition"), "no level, no camera");
            assertEquals(null, call(state, "cameraPose"));
            g.joinWorld("camera");
            for (Scene s : SCENES) {
                s.before().forEach(p -> g.callStatic(CAMERA, p));
                g.tick(1);
                s.after().forEach(p -> g.callStatic(CAMERA, p));
                assertArrayEquals(s.position(), (double[]) call(state, "cameraPosition"), 1e-5, s.name());
                double[] pose = (double[]) call(state, "cameraPose");
                assertArrayEquals(new double[] {s.position()[0], s.position()[1], s.position()[2], s.yaw(), s.pitch()},
                        pose, 1e-5, s.name() + ": the pose");
                double[] basis = (double[]) g.callStatic(CAMERA, "frameBasis");
                assertArrayEquals(s.left(), new double[] {basis[0], basis[1], basis[2]}, 1e-5, s.name() + ": left");
                assertArrayEquals(s.up(), new double[] {basis[3], basis[4], basis[5]}, 1e-5, s.name() + ": up");
            }
            assertEquals(List.of(), g.log().stream().filter(l -> l.contains("port is off")).toList(),
                    "nothing switched off");
        } finally {
            g.shutdown();
        }
    }

    @ParameterizedTest(name = "game {0}")
    @ValueSource(strings = {"26.1.2", "26.2"})
    void aGameWithNeitherGetterNameSaysSoOnceAndAnswersTheEyes(String version) throws Exception {
        GameControl g = launch(game, version);
        try {
            Object state = state(g);
            g.callStatic(CAMERA, "cameraGetterGone");
            g.joinWorld("camera");
            g.callStatic(CAMERA, "faceWestLookingDown");
            g.callStatic(CAMERA, "behind");
            g.tick(1);
            for (int i = 0; i < 2; i++) {
                assertArrayEquals(new double[] {0, EYES, 0}, (double[]) call(state, "cameraPosition"), 1e-5,
                        "the player's eyes stand for the camera");
                assertEquals(null, call(state, "cameraPose"), "the fallback has no pose");
                assertArrayEquals(new double[] {-1, 0, 0, 0, 1, 0}, (double[]) g.callStatic(CAMERA, "frameBasis"),
                        1e-9, "the frame is not turned");
            }
            List<String> off = g.log().stream().filter(l -> l.contains("port is off")).toList();
            assertEquals(1, off.size(), off.toString());
            assertEquals(true, off.get(0).contains("the camera port is off")
                    && off.get(0).contains("neither mainCamera() nor getMainCamera()"), off.get(0));
            assertEquals("third_back", call(state, "perspective"), "the rest of the client state is still read");
        } finally {
            g.shutdown();
        }
    }
}
