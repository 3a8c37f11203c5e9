package net.caffeinemc.mods.sodium.api.texture;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/** Sodium's sprite helper: the sprites marked active. */
public final class SpriteUtil {
    public static final SpriteUtil INSTANCE = new SpriteUtil();
    public final List<Object> active = new CopyOnWriteArrayList<>();

    public void markSpriteActive(Object sprite) {
        active.add(sprite);
    }
}
