package net.minecraft;

public enum ChatFormatting {
    GRAY,
    WHITE
}
