package net.minecraft.client;

import com.mojang.blaze3d.platform.Window;
import java.util.concurrent.CompletableFuture;
import dev.ostrel.standin.game.GameInternals;
import dev.ostrel.standin.game.StandinClient;
import net.minecraft.client.gui.Font;
import net.minecraft.client.gui.Gui;
import net.minecraft.client.gui.components.debug.DebugScreenEntryList;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.client.multiplayer.ClientPacketListener;
import net.minecraft.client.multiplayer.ServerData;
import net.minecraft.client.player.LocalPlayer;
import net.minecraft.client.renderer.GameRenderer;
import net.minecraft.client.renderer.entity.EntityRenderDispatcher;
import net.minecraft.client.renderer.texture.TextureManager;
import net.minecraft.client.server.IntegratedServer;
import net.minecraft.server.packs.repository.PackRepository;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.phys.HitResult;

/** The stand-in's client: one per game, made when the game starts; its level is set while a world is open. */
public class Minecraft {
    private static volatile Minecraft instance;

    public LocalPlayer player;
    public ClientLevel level;
    public Screen screen;
    public Options options;
    public HitResult hitResult;
    public final KeyboardHandler keyboardHandler;
    public final MouseHandler mouseHandler = GameInternals.construct(MouseHandler.class);
    public final DebugScreenEntryList debugEntries = GameInternals.construct(DebugScreenEntryList.class);
    public final Gui gui;
    public final Font font = GameInternals.construct(Font.class);
    public final GameRenderer gameRenderer;
    private final Window window;
    /** The play connection while a world is open, set by the stand-in's world. */
    private ClientPacketListener connection;
    private final TextureManager textureManager = GameInternals.construct(TextureManager.class);
    /** The resource-pack repository, made on first use (it reads the game folder's packs). */
    private PackRepository resourcePackRepository;
    /** How many resource reloads ran. */
    private int resourceReloads;
    /** Whether the game is paused (a singleplayer world behind the pause menu). */
    private boolean pause;
    /** The frames drawn in the last whole second, as the game's frame counter last counted them. */
    private int fps;
    /** The server joined over the network, while one is; the stand-in's own worlds are local, so none by default. */
    private ServerData currentServer;
    /** The integrated server while a singleplayer world is open. */
    private IntegratedServer singleplayerServer;
    private final EntityRenderDispatcher entityRenderDispatcher = GameInternals.construct(EntityRenderDispatcher.class);
    /** The entities the client shows glowing (outlined through walls), as a test marks them. */
    private final java.util.Set<Entity> glowing = java.util.concurrent.ConcurrentHashMap.newKeySet();

    Minecraft() {
        keyboardHandler = new KeyboardHandler();
        gui = GameInternals.construct(Gui.class, new Class<?>[0]);
        window = GameInternals.construct(Window.class, new Class<?>[0]);
        options = new Options();
        gameRenderer = GameInternals.construct(GameRenderer.class);
    }

    /** The game makes its client once, before the mods' client entry points run. */
    private static Minecraft start() {
        instance = new Minecraft();
        return instance;
    }

    public static Minecraft getInstance() {
        return instance;
    }

    public TextureManager getTextureManager() {
        return textureManager;
    }

    public Window getWindow() {
        return window;
    }

    public boolean isWindowActive() {
        return StandinClient.windowFocused();
    }

    public Entity getCameraEntity() {
        return null;
    }

    public EntityRenderDispatcher getEntityRenderDispatcher() {
        return entityRenderDispatcher;
    }

    public boolean shouldEntityAppearGlowing(Entity entity) {
        return glowing.contains(entity);
    }

    public boolean isLocalServer() {
        return StandinClient.singleplayer();
    }

    /**
     * Closes the level (saving a local world) and shows the given screen; closing the stand-in's level
     * already shows the title screen, so only another screen replaces it.
     */
    public void disconnect(Screen screen, boolean keepResourcePacks) {
        StandinClient.disconnect();
        if (!(screen instanceof net.minecraft.client.gui.screens.TitleScreen)) {
            setScreen(screen);
        }
    }

    public void setScreen(Screen screen) {
        StandinClient.setScreen(screen);
    }

    public ClientPacketListener getConnection() {
        return connection;
    }

    /** The server joined, or null in a local world (the stand-in's own worlds are all local). */
    public ServerData getCurrentServer() {
        return currentServer;
    }

    /** The server of the singleplayer world open, or null (the stand-in's world sets it). */
    public IntegratedServer getSingleplayerServer() {
        return singleplayerServer;
    }

    /** Asks the game to stop: the stand-in's tick loop ends at the next tick. */
    public void stop() {
        StandinClient.stop();
    }

    public synchronized PackRepository getResourcePackRepository() {
        if (resourcePackRepository == null) {
            resourcePackRepository = GameInternals.construct(PackRepository.class, new Class<?>[0]);
        }
        return resourcePackRepository;
    }

    /** Reloads the resources from the selected packs; the stand-in's reload is done at once. */
    public synchronized CompletableFuture<Void> reloadResourcePacks() {
        resourceReloads++;
        return CompletableFuture.completedFuture(null);
    }

    public boolean isPaused() {
        return pause;
    }

    public int getFps() {
        return fps;
    }
}
