package dev.ostrel.client.mixin;

import java.nio.file.Path;

/** Reads the model and pack folder of the pack screen, and closes its folder watcher. */
public interface PackSelectionScreenAccessor {

    Object ostrel$model();

    Path ostrel$packDir();

    void ostrel$closeWatcher();
}
