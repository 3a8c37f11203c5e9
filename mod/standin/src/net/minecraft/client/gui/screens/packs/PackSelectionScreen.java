package net.minecraft.client.gui.screens.packs;

import dev.ostrel.standin.game.GameInternals;
import java.nio.file.Path;
import java.util.function.Consumer;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.network.chat.Component;
import net.minecraft.server.packs.repository.PackRepository;

/**
 * The stand-in's pack selection screen: one class for the client's resource packs and a world's data packs,
 * told apart by the title it is opened with; closing it hands the repository to whoever opened it, which
 * decides where the game goes next.
 */
public class PackSelectionScreen extends Screen {
    private final PackRepository repository;
    private final Consumer<PackRepository> output;
    private final Path packDir;

    PackSelectionScreen(PackRepository repository, Consumer<PackRepository> output, Path packDir, Component title) {
        super(title);
        this.repository = repository;
        this.output = output;
        this.packDir = packDir;
        GameInternals.setField(Screen.class, this, "closeAction", (Runnable) () -> output.accept(repository));
    }
}
