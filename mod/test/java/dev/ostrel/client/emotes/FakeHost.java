package dev.ostrel.client.emotes;

import dev.ostrel.client.emotes.engine.EmoteHost;
import java.util.EnumMap;
import java.util.EnumSet;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;
import java.util.UUID;

/** A level with players, movement keys and a camera, steered by the test. */
final class FakeHost implements EmoteHost {
    static final class Player implements Actor {
        final UUID uuid;
        int entityId, tickCount;
        double x, y = 64, z;
        float yaw;
        boolean usingItem, riding, gliding, sleeping, swimming, underWater, hurt;
        Boolean swinging = false;
        float fall;

        Player(UUID uuid, int entityId) {
            this.uuid = uuid;
            this.entityId = entityId;
        }

        @Override public UUID uuid() { return uuid; }
        @Override public int entityId() { return entityId; }
        @Override public int tickCount() { return tickCount; }
        @Override public double x() { return x; }
        @Override public double y() { return y; }
        @Override public double z() { return z; }
        @Override public float bodyYaw() { return yaw; }
        @Override public boolean usingItem() { return usingItem; }
        @Override public boolean riding() { return riding; }
        @Override public boolean gliding() { return gliding; }
        @Override public boolean sleeping() { return sleeping; }
        @Override public boolean swimming() { return swimming; }
        @Override public boolean underWater() { return underWater; }
        @Override public float fallDistance() { return fall; }
        @Override public boolean hurt() { return hurt; }
        @Override public Boolean swinging() { return swinging; }
    }

    /** A plain wide-armed player render state. */
    static dev.ostrel.client.emotes.engine.EmoteRenderState state(int id, float age) {
        return new dev.ostrel.client.emotes.engine.EmoteRenderState() {
            @Override public int entityId() { return id; }
            @Override public float ageInTicks() { return age; }
            @Override public float partialTick() { return 0; }
            @Override public boolean slim() { return false; }
        };
    }

    boolean level = true;
    Player local = new Player(UUID.fromString("00000000-0000-0000-0000-000000000001"), 1);
    final Map<UUID, Player> others = new LinkedHashMap<>();
    final Set<Key> held = EnumSet.noneOf(Key.class);
    final Map<Key, Integer> clicks = new EnumMap<>(Key.class);
    boolean firstPerson = true, thirdBehind;
    int emotesCounted, sprintStops;

    Player add(UUID id, int entityId) {
        Player p = new Player(id, entityId);
        others.put(id, p);
        return p;
    }

    /** Every player lives one more tick. */
    void advance() {
        local.tickCount++;
        for (Player p : others.values()) {
            p.tickCount++;
        }
    }

    void press(Key k) {
        clicks.merge(k, 1, Integer::sum);
        held.add(k);
    }

    @Override public boolean hasLevel() { return level; }
    @Override public Actor localPlayer() { return local; }
    @Override public Actor player(UUID id) { return level ? others.get(id) : null; }
    @Override public void releaseKey(Key key) { held.remove(key); }
    @Override public void holdKey(Key key) { held.add(key); }
    @Override public int drainClicks(Key key) { Integer n = clicks.remove(key); return n == null ? 0 : n; }
    @Override public boolean firstPerson() { return firstPerson; }
    @Override public boolean thirdPersonBehind() { return thirdBehind; }
    @Override public void setFirstPerson() { firstPerson = true; thirdBehind = false; }
    @Override public void setThirdPersonBehind() { firstPerson = false; thirdBehind = true; }
    @Override public void stopSprinting() { sprintStops++; }
    @Override public void countEmote() { emotesCounted++; }
}
