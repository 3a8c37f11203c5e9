package dev.ostrel.client.packs;

import java.nio.file.Path;
import java.util.List;

/** The game's pack repository and the shader loader, as far as installing a pack needs them. */
public interface PackTarget {
    Path resourcePackDir();

    Path shaderPackDir();

    /** Re-reads the pack folder; then the ids of every available pack. */
    List<String> reloadAvailable();

    List<String> selectedPacks();

    /** Stores the selection and lets the game apply its resource packs. */
    void selectAndApply(List<String> packs);

    void selectShaderPack(String fileName);

    boolean shadersOn();

    void setShadersOn(boolean on);
}
