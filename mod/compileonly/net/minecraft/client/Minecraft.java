package net.minecraft.client;

import com.mojang.blaze3d.platform.Window;
import java.util.concurrent.CompletableFuture;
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

public class Minecraft {
    public LocalPlayer player;
    public ClientLevel level;
    public Screen screen;
    public Options options;
    public HitResult hitResult;
    public final KeyboardHandler keyboardHandler;
    public final MouseHandler mouseHandler;
    public final DebugScreenEntryList debugEntries;
    public final Gui gui;
    public final Font font;
    public final GameRenderer gameRenderer;

    private Minecraft() {
        keyboardHandler = null;
        mouseHandler = null;
        debugEntries = null;
        gui = null;
        font = null;
        gameRenderer = null;
    }

    public static Minecraft getInstance() {
        throw new UnsupportedOperationException("compile-only");
    }

    public TextureManager getTextureManager() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Window getWindow() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isWindowActive() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Entity getCameraEntity() {
        throw new UnsupportedOperationException("compile-only");
    }

    public EntityRenderDispatcher getEntityRenderDispatcher() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean shouldEntityAppearGlowing(Entity entity) {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isLocalServer() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void disconnect(Screen screen, boolean keepResourcePacks) {
        throw new UnsupportedOperationException("compile-only");
    }

    public void setScreen(Screen screen) {
        throw new UnsupportedOperationException("compile-only");
    }

    public ClientPacketListener getConnection() {
        throw new UnsupportedOperationException("compile-only");
    }

    public ServerData getCurrentServer() {
        throw new UnsupportedOperationException("compile-only");
    }

    public IntegratedServer getSingleplayerServer() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void stop() {
        throw new UnsupportedOperationException("compile-only");
    }

    public PackRepository getResourcePackRepository() {
        throw new UnsupportedOperationException("compile-only");
    }

    public CompletableFuture<Void> reloadResourcePacks() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isPaused() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getFps() {
        throw new UnsupportedOperationException("compile-only");
    }
}
