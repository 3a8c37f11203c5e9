package net.minecraft.world.entity.player;

public final class Input {
    public static final Input EMPTY = new Input(false, false, false, false, false, false, false);

    public Input(boolean forward, boolean backward, boolean left, boolean right, boolean jump, boolean shift,
                 boolean sprint) {}
}
