package net.minecraft.world.item;

public class Item {
    Item() {}

    public String getDescriptionId() {
        throw new UnsupportedOperationException("compile-only");
    }
}
