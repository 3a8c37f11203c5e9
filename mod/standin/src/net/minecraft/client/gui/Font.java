package net.minecraft.client.gui;

/**
 * The stand-in's font: each character's advance in GUI units, as the game's default font has them for the
 * narrow characters (i and punctuation 2, l 3, t, I and space 4) and 6 for every other one.
 */
public class Font {
    private Font() {}

    public int width(String text) {
        int w = 0;
        for (int i = 0; i < text.length(); i++) {
            w += switch (text.charAt(i)) {
                case 'i', '!', '.', ',', ':', ';', '|', '\'' -> 2;
                case 'l' -> 3;
                case 't', 'I', ' ' -> 4;
                default -> 6;
            };
        }
        return w;
    }
}
