package dev.ostrel.client.presence;

import dev.ostrel.client.emotes.engine.EmoteHost;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.LevelView;
import java.util.Locale;
import java.util.Optional;
import java.util.UUID;

/**
 * The emote engine's view of the game through the mod's ports: players from the level view, the local
 * player's state, movement keys and the camera perspective from the client state. What the ports do
 * not tell (item use, riding, gliding, swimming) reads as not happening.
 */
public final class PlatformEmoteHost implements EmoteHost {
    private final GamePlatform platform;
    private final Runnable countEmote;

    public PlatformEmoteHost(GamePlatform platform, Runnable countEmote) {
        this.platform = platform;
        this.countEmote = countEmote;
    }

    /** One player as the engine sees it; the local player carries its own tick count and fall. */
    static EmoteHost.Actor actor(GamePlatform platform, LevelView.PlayerView p) {
        LevelView world = platform.world();
        Optional<LevelView.PlayerView> me = world.localPlayer();
        boolean local = me.isPresent() && me.get().id().equals(p.id());
        ClientState s = platform.state();
        int ticks = (int) (local ? s.playerTicks() : world.levelTicks());
        float fall = local ? (float) s.fallDistance() : 0;
        return new EmoteHost.Actor() {
            @Override public UUID uuid() { return p.id(); }
            @Override public int entityId() { return p.entityId(); }
            @Override public int tickCount() { return ticks; }
            @Override public double x() { return p.x(); }
            @Override public double y() { return p.y(); }
            @Override public double z() { return p.z(); }
            @Override public float bodyYaw() { return p.bodyYaw(); }
            @Override public boolean usingItem() { return false; }
            @Override public boolean riding() { return false; }
            @Override public boolean gliding() { return false; }
            @Override public boolean sleeping() { return p.sleeping(); }
            @Override public boolean swimming() { return false; }
            @Override public boolean underWater() { return false; }
            @Override public float fallDistance() { return fall; }
            @Override public boolean hurt() { return local && s.hurtTime() > 0; }
            @Override public Boolean swinging() { return null; }
        };
    }

    @Override
    public boolean hasLevel() {
        return platform.world().hasLevel();
    }

    @Override
    public Actor localPlayer() {
        return platform.world().localPlayer().map(p -> actor(platform, p)).orElse(null);
    }

    @Override
    public Actor player(UUID id) {
        for (LevelView.PlayerView p : platform.world().players()) {
            if (p.id().equals(id)) {
                return actor(platform, p);
            }
        }
        return null;
    }

    @Override
    public boolean hasEntity(int entityId) {
        return platform.world().players().stream().anyMatch(p -> p.entityId() == entityId);
    }

    private void key(Key key, boolean down) {
        if (key == Key.SPRINT) {
            platform.state().setSprintKey(down);
        } else {
            platform.state().setMovementKey(key.name().toLowerCase(Locale.ROOT), down);
        }
    }

    @Override
    public void releaseKey(Key key) {
        key(key, false);
    }

    @Override
    public void holdKey(Key key) {
        key(key, true);
    }

    @Override
    public int drainClicks(Key key) {
        return 0;
    }

    @Override
    public boolean firstPerson() {
        return "first".equals(platform.state().perspective());
    }

    @Override
    public boolean thirdPersonBehind() {
        return "third_back".equals(platform.state().perspective());
    }

    @Override
    public void setFirstPerson() {
        platform.state().setPerspective("first");
    }

    @Override
    public void setThirdPersonBehind() {
        platform.state().setPerspective("third_back");
    }

    @Override
    public void stopSprinting() {
        platform.state().setSprintKey(false);
    }

    @Override
    public void countEmote() {
        countEmote.run();
    }
}
