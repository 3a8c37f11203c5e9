package net.minecraft.resources;

public final class Identifier {
}
