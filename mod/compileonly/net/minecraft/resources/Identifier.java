package net.minecraft.resources;

public final class Identifier {
    private Identifier() {}

    public static Identifier parse(String location) {
        throw new UnsupportedOperationException("compile-only");
    }
}
