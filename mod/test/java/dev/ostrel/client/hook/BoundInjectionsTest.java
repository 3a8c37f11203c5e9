package dev.ostrel.client.hook;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.modules.Freecam;
import dev.ostrel.client.modules.InputTracker;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.modules.Zoom;
import dev.ostrel.client.perf.PerfFrames;
import dev.ostrel.client.platform.ConnectPort;
import dev.ostrel.client.platform.ContainerPort;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.video.OstrelIdleThrottle;
import dev.ostrel.standin.game.WovenTargets;
import dev.ostrel.testing.GameFixture;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;
import dev.ostrel.client.presence.OstrelUsers;
import dev.ostrel.standin.game.Woven;
import net.minecraft.world.entity.player.Input;
import net.minecraft.world.inventory.ContainerInput;
import net.minecraft.world.inventory.Slot;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/**
 * The injections bound to the game's mouse handler, key input, container screen, frame-rate limit and
 * packet queue, called through the hook classes as the woven code calls them, on stand-in targets that
 * carry the accessors the hook system adds: each reaches its component and leaves the game's objects as
 * the component decided.
 */
class BoundInjectionsTest {
    @TempDir
    Path dir;
    GameFixture game;
    FeaturesManager modules;
    Set<String> offBefore;
    static long clock = Long.MAX_VALUE / 4;

    @BeforeEach
    void setUp() {
        offBefore = HookGuard.switchedOffKeys();
        game = new GameFixture(dir);
        // The zoom eases on the platform clock and remembers its last frame across tests: a clock that only
        // moves on, from test to test, keeps its steps positive.
        game.nanos = clock;
        modules = FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
        Freecam.exit();
        zoomOut();
    }

    @AfterEach
    void tearDown() {
        Freecam.exit();
        zoomOut();
        PerfFrames.setBenchListener(null);
        clock = game.nanos + 1_000_000_000L;
        game.close();
        HookGuard.restore(offBefore);
    }

    private void assertStillOn(String... keys) {
        for (String key : keys) {
            assertTrue(HookGuard.on(key), key + " stays on");
        }
    }

    private void startFreecam() {
        FeaturesConfig.get().setEnabled("freecam", true);
        Freecam.onKey();
        assertTrue(Freecam.active());
    }

    /** Lets go of the zoom key and lets the factor ease back to none. */
    private void zoomOut() {
        game.keys.get(Zoom.KEY).down = false;
        modules.byId("zoom").orElseThrow().tick();
        for (int i = 0; i < 400 && Zoom.factor() != 1; i++) {
            game.nanos += 16_000_000L;
            Zoom.applyToFov(90);
        }
        assertEquals(1, Zoom.factor());
    }

    /** Holds the zoom key and lets the factor settle at the zoom's power (3 by default). */
    private void zoomIn() {
        game.keys.get(Zoom.KEY).down = true;
        modules.byId("zoom").orElseThrow().tick();
        for (int i = 0; i < 200; i++) {
            game.nanos += 16_000_000L;
            Zoom.applyToFov(90);
        }
        assertEquals(3, Zoom.factor(), 1e-3);
    }

    @ParameterizedTest(name = "button {0} action {1}: left down {2}, right down {3}")
    @CsvSource({"0, 1, true, false", "1, 1, false, true", "0, 0, false, false", "1, 0, false, false"})
    void aMouseButtonReachesTheInputTrackerWithItsButtonAndAction(int button, int action, boolean left, boolean right) {
        WovenTargets.Mouse mouse = new WovenTargets.Mouse();
        mouse.onButton(0, 0, 0);
        mouse.onButton(1, 0, 0);
        assertFalse(mouse.onButton(button, 0, action).isCancelled(), "the game still sees the button");
        assertEquals(left, InputTracker.leftDown());
        assertEquals(right, InputTracker.rightDown());
        assertStillOn("MouseHandlerMixin.onButton");
    }

    @ParameterizedTest(name = "grabbed {0}, freecam {1}, zoom {2}: taken {3}")
    @CsvSource({
        "true,  true,  false, true",
        "true,  false, true,  true",
        "true,  false, false, false",
        "false, true,  false, false",
        "false, false, true,  false"})
    void aScrollOfTheGrabbedMouseGoesToFreecamThenZoom(boolean grabbed, boolean freecam, boolean zoom, boolean taken) {
        if (freecam) {
            startFreecam();
        }
        if (zoom) {
            zoomIn();
        }
        double zoomBefore = Zoom.target();
        WovenTargets.Mouse mouse = new WovenTargets.Mouse();
        mouse.grabbed = grabbed;
        assertEquals(taken, mouse.onScroll(0, 1).isCancelled());
        assertEquals(zoom && taken, Zoom.target() > zoomBefore, "the wheel (the vertical offset) zooms further");
        assertStillOn("MouseHandlerMixin.onScroll");
    }

    @Test
    void zoomScalesTheGatheredMovementOnBothAxesAndFreecamTakesIt() {
        WovenTargets.Mouse mouse = new WovenTargets.Mouse();
        mouse.accumulatedDX = 3;
        mouse.accumulatedDY = -6;
        mouse.handleAccumulatedMovement();
        assertEquals(3, mouse.accumulatedDX, 1e-9, "no zoom, no change");
        assertEquals(-6, mouse.accumulatedDY, 1e-9);

        zoomIn();
        mouse.handleAccumulatedMovement();
        assertEquals(1, mouse.accumulatedDX, 1e-3);
        assertEquals(-2, mouse.accumulatedDY, 1e-3);
        assertFalse(mouse.turnPlayer(0.016).isCancelled(), "without freecam the player turns");
        assertEquals(1, mouse.accumulatedDX, 1e-3, "and the movement is left for the game");

        startFreecam();
        double yaw = Freecam.yaw();
        double pitch = Freecam.pitch();
        mouse.accumulatedDX = 10;
        mouse.accumulatedDY = 5;
        assertTrue(mouse.turnPlayer(0.016).isCancelled(), "freecam turns the camera instead of the player");
        assertTrue(Freecam.yaw() > yaw && Freecam.pitch() > pitch, "by the gathered movement on both axes");
        assertEquals(0, mouse.accumulatedDX);
        assertEquals(0, mouse.accumulatedDY, "the movement is used up");
        assertStillOn("MouseHandlerMixin.handleAccumulatedMovement", "MouseHandlerMixin.turnPlayer");
    }

    @Test
    void freecamEmptiesTheKeyInputAtTheEndOfItsTick() {
        WovenTargets.Keyboard keys = new WovenTargets.Keyboard();
        Input pressed = keys.keyPresses;
        keys.tick();
        assertSame(pressed, keys.keyPresses, "without freecam the keys are the game's");
        assertEquals(1, keys.moveVector.length(), 1e-6);

        startFreecam();
        keys.tick();
        assertSame(Input.EMPTY, keys.keyPresses);
        assertEquals(0, keys.moveVector.length());
        assertStillOn("KeyboardInputMixin.tick");
    }

    /** A chest of 5 slots (menu 0..4) above the player's main inventory (menu 5..31, container slots 9..35). */
    private ContainerPort.Menu chest() {
        List<ContainerPort.Slot> slots = new ArrayList<>();
        for (int i = 0; i < 32; i++) {
            boolean player = i >= 5;
            slots.add(new ContainerPort.Slot(i, player, player ? i - 5 + 9 : i, player ? "inventory" : "chest", true, null));
        }
        return new ContainerPort.Menu() {
            @Override public String kind() { return "storage"; }
            @Override public int containerId() { return 3; }
            @Override public int hovered() { return -1; }
            @Override public boolean carrying() { return false; }
            @Override public List<ContainerPort.Slot> slots() { return slots; }
            @Override public void click(int index) {}
        };
    }

    private static Slot slot(int index) {
        Slot s = new Slot(null, index, 0, 0);
        s.index = index;
        return s;
    }

    /** The screen with menu slot 5 (the first main-inventory slot) at (40, 50) and nothing elsewhere. */
    private WovenTargets.ContainerScreen screen() {
        ContainerPort.Menu menu = chest();
        game.platform.with("containers", (ContainerPort) () -> Optional.of(menu));
        FeaturesConfig.get().setEnabled("inventorysort", true);
        WovenTargets.ContainerScreen screen = new WovenTargets.ContainerScreen();
        screen.slotAt = (x, y) -> x == 40 && y == 50 ? slot(5) : null;
        return screen;
    }

    @ParameterizedTest(name = "({0}, {1}) button {2} modifiers {3}: used {4}")
    @CsvSource({
        "40, 50, 0, 4, true",
        "40, 50, 0, 5, true",
        "40, 50, 0, 0, false",
        "40, 50, 0, 1, false",
        "40, 50, 1, 4, false",
        "41, 50, 0, 4, false"})
    void altAndTheLeftButtonOnAnInventorySlotLockIt(double x, double y, int button, int modifiers, boolean used) {
        WovenTargets.ContainerScreen screen = screen();
        CallbackInfoReturnable<Boolean> click = screen.mouseClicked(x, y, button, modifiers);
        assertEquals(used, click.isCancelled(), "the click is used up only when it flipped a lock");
        if (used) {
            assertTrue(click.getReturnValue(), "the screen answers that it took the click");
        }
        assertEquals(used ? "9" : "", FeaturesConfig.get().optionRaw("inventorysort", "lockedSlots", ""));
        assertStillOn("ContainerScreenMixin.mouseClicked");
    }

    @Test
    void aLockedSlotRefusesOnlyTheQuickMove() {
        WovenTargets.ContainerScreen screen = screen();
        assertTrue(screen.mouseClicked(40, 50, 0, 4).isCancelled());
        assertFalse(screen.slotClicked(slot(5), 0, ContainerInput.PICKUP).isCancelled(), "picking up is the game's");
        assertTrue(screen.slotClicked(slot(5), 0, ContainerInput.QUICK_MOVE).isCancelled(), "shift-click is refused");
        assertFalse(screen.slotClicked(slot(6), 0, ContainerInput.QUICK_MOVE).isCancelled(), "an unlocked slot moves");
        assertFalse(screen.slotClicked(null, 0, ContainerInput.QUICK_MOVE).isCancelled(), "a click outside any slot");
        assertStillOn("ContainerScreenMixin.slotClicked");
    }

    @Test
    void theArmedBenchmarkRunsAtTheConfiguredLimitWhileTheIdleThrottleWouldLowerIt() {
        game.focused = false;
        OstrelIdleThrottle.init();
        WovenTargets.FrameLimit tracker = new WovenTargets.FrameLimit();
        tracker.framerateLimit = 260;
        CallbackInfoReturnable<Integer> start = tracker.getFramerateLimitStart();
        assertFalse(start.isCancelled(), "unarmed, the game decides");
        assertEquals(OstrelIdleThrottle.UNFOCUSED_FPS, Woven.injectReturn("FramerateThrottleMixin",
                "ostrel$getFramerateLimitReturn", 260).getReturnValue(), "and the idle throttle lowers the result");

        PerfFrames.setBenchListener((frame, present, fence) -> {});
        start = tracker.getFramerateLimitStart();
        assertTrue(start.isCancelled(), "armed, the limit is answered at the start, before any throttle");
        assertEquals(260, start.getReturnValue(), "the options' limit: uncapped at the slider's end");
        assertStillOn("FramerateThrottleMixin.getFramerateLimitStart", "FramerateThrottleMixin.getFramerateLimitReturn");
    }

    private void worldLoaded() {
        game.platform.with("connections", new ConnectPort() {
            @Override public boolean worldLoaded() { return true; }
            @Override public boolean leave(String reason) { return false; }
            @Override public boolean connect(String address, String entryName) { return false; }
        });
    }

    /**
     * The game's packet processor as the budgeted drain takes it (the drain's injection is not bound on this
     * game, so the hook's body is driven as that injection would drive it): the hook's drain first, the
     * game's own drain when the hook leaves it, then the end.
     */
    private static final class GamePackets {
        final java.util.Queue<Runnable> queue = new java.util.ArrayDeque<>();
        boolean sameThread = true;

        boolean processQueuedPackets() {
            PacketProcessorHook.GameQueue hooked = new PacketProcessorHook.GameQueue(() -> queue, () -> false,
                    packet -> ((Runnable) packet).run());
            boolean taken = PacketProcessorHook.processQueuedPackets(hooked, sameThread,
                    Platform.get().connections().worldLoaded());
            hooked.rethrow();
            if (!taken) {
                Runnable next;
                while ((next = queue.poll()) != null) {
                    next.run();
                }
            }
            PacketProcessorHook.processQueuedPacketsReturn();
            return taken;
        }
    }

    @Test
    void theBudgetedDrainHandlesPacketsUntilItsTimeIsUpAndLeavesTheRestQueued() {
        worldLoaded();
        GamePackets packets = new GamePackets();
        List<Integer> handled = new ArrayList<>();
        for (int i = 0; i < 10; i++) {
            int n = i;
            packets.queue.add(() -> {
                handled.add(n);
                game.nanos += 1_000_000L;
            });
        }
        assertTrue(packets.processQueuedPackets(), "the drain is the hook's");
        assertEquals(List.of(0, 1, 2, 3), handled, "3 ms are up after the 4th packet, where the deadline is read");
        assertEquals(6, packets.queue.size());

        packets.sameThread = false;
        assertFalse(packets.processQueuedPackets(), "off the client thread the game drains");
        assertEquals(10, handled.size());
    }

    @Test
    void aPacketThatFailsInTheBudgetedDrainFailsAsInTheGame() {
        worldLoaded();
        GamePackets packets = new GamePackets();
        List<String> handled = new ArrayList<>();
        IllegalStateException broken = new IllegalStateException("bad packet");
        packets.queue.add(() -> handled.add("first"));
        packets.queue.add(() -> {
            handled.add("broken");
            throw broken;
        });
        packets.queue.add(() -> handled.add("third"));
        IllegalStateException thrown = assertThrows(IllegalStateException.class, packets::processQueuedPackets);
        assertSame(broken, thrown, "the packet's own error reaches the game's caller");
        assertEquals(List.of("first", "broken"), handled, "each packet handled once; the drain stops at the failure");
        assertEquals(1, packets.queue.size(), "the rest stays queued");
        assertTrue(packets.processQueuedPackets(), "the next frame drains through the hook again");
        assertEquals(List.of("first", "broken", "third"), handled);
    }

    @Test
    void theCameraStaysWhereTheGameAlignedItUntilFreecamRunsThenFollowsTheFreeCamera() {
        WovenTargets.CameraPose camera = new WovenTargets.CameraPose();
        net.minecraft.world.phys.Vec3 eyes = new net.minecraft.world.phys.Vec3(3, 65.62, -4);
        camera.alignWithEntity(eyes, 90f, 10f, 0.5f);
        assertSame(eyes, camera.position, "without freecam the game's alignment stands");
        assertEquals(90f, camera.yRot);
        assertEquals(10f, camera.xRot);

        startFreecam();
        Freecam.exit();
        camera.alignWithEntity(eyes, 90f, 10f, 0.5f);
        assertSame(eyes, camera.position, "an ended freecam leaves the camera to the game again");

        startFreecam();
        camera.alignWithEntity(eyes, 90f, 10f, 0.5f);
        double[] pose = CameraHook.freecamPose();
        assertEquals(pose[0], camera.position.x, 1e-9);
        assertEquals(pose[1], camera.position.y, 1e-9);
        assertEquals(pose[2], camera.position.z, 1e-9);
        assertEquals((float) pose[3], camera.yRot, "yaw first, as the camera's setter takes it");
        assertEquals((float) pose[4], camera.xRot);
        assertStillOn("CameraFreecamMixin.alignWithEntity");
    }

    private static final UUID USER = UUID.fromString("00000000-0000-0000-0000-0000000000aa");
    private static final UUID STRANGER = UUID.fromString("00000000-0000-0000-0000-0000000000bb");

    private void productUser() {
        FeaturesConfig.get().setEnabled(OstrelUsers.MODULE, true);
        FeaturesConfig.get().setEnabled("namebadge", true);
        OstrelUsers.markOstrelUsers(List.of(USER));
    }

    @ParameterizedTest(name = "{0} with tag \"{1}\": badge {2}")
    @CsvSource({"user, Steve, true", "stranger, Steve, false", "user, '', false"})
    void theNameTagBadgeGoesBeforeTheTagOfAProductUserOnly(String who, String tag, boolean badged) {
        productUser();
        try {
            UUID id = who.equals("user") ? USER : STRANGER;
            assertEquals(badged ? OstrelUsers.BADGE : "", EntityRendererHook.badgePrefix(id, tag));
            PlayerTabOverlayHook.Around around = PlayerTabOverlayHook.around(id, tag.isEmpty() ? "Alex" : tag);
            assertEquals(who.equals("user") ? OstrelUsers.BADGE : "", around.before(), "the tab list badges every user");
            assertEquals("", around.after(), "no hosting mark without a hosted world");
        } finally {
            OstrelUsers.roster().clear();
        }
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({
            "EntityRendererMixin.getNameTag, name-tag badges",
            "TntRendererMixin.extractRenderState, TNT timer",
            "GuiRenderStateMixin.hasIntersection, GUI strata fast path (guiStrataFastPath)",
            "WindowHiddenMixin.hintsBeforeCreate, hidden game window",
            "ChatScreenMixin.handleComponentClicked, screenshot actions in chat",
            "LivingEntityRendererMixin.getCameraEntity, own name tag (selftag)",
            "ClientPacketListenerMixin.handleSetTime, server tick rate (TPS widget)",
            "LevelStorageTempFileMixin.createTempFile, junction-safe temporary file of the level data",
            "PlayerDataTempFileMixin.createTempFile, junction-safe temporary file of the player data",
            "FileUtilDirectoriesMixin.createDirectories, junction-safe directory creation of the game",
            "PrepareSpawnRadiusMixin.radius, slim spawn preparation on join (joinSpawnSlim)",
            "GpuSurfacePresentMixin.presentStart, presentation time of the present timer on 26.2",
            "GuiRendererTargetMixin.mainRenderTarget, HUD compositor (hudCompositor)",
            "GameRendererGuiCompositorMixin.beforeGuiRender, HUD compositor (hudCompositor)",
            "MinecraftGpuTimerMixin.gpuTimerGate, GPU frame time of the benchmark on 26.2",
            "LivingEntityRendererEmoteLayerMixin.beforeLayer, emote pose held under the layers of a living entity",
            "LevelRenderStateStatePoolMixin.reset, entity render state pool (renderStatePool)",
            "PacketProcessorMixin.processQueuedPackets, packet budget (packetBudget)"})
    void theLabelAndPacketHooksNoSourceShowsAreLeftOutAndNamedOff(String key, String feature) {
        assertEquals(feature, UnboundInjections.FEATURES.get(key), key + " is left out of the configurations");
        assertTrue(UnboundInjections.logLine().contains(feature), "the start names it off: " + UnboundInjections.logLine());
        String hook = key.substring(0, key.indexOf('.'));
        assertThrows(ClassNotFoundException.class, () -> Class.forName("dev.ostrel.client.mixin." + hook),
                "no hook class attaches to do nothing");
    }
}
