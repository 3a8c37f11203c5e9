package dev.ostrel.client.api.cosmetics;

import dev.ostrel.client.platform.LevelView;

/** A piece that runs once per client tick for every player wearing it. */
public interface TickingCosmetic extends Cosmetic {
    void tick(LevelView.PlayerView player, LevelView level);
}
