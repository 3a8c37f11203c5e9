package dev.ostrel.client.platform;

import java.util.Optional;

public interface ClipboardPort {
    Optional<String> text();

    void setText(String text);

    /** Puts an ARGB image on the clipboard; false when the system clipboard cannot take images. */
    boolean setImage(int width, int height, int[] argb);
}
