package net.fabricmc.fabric.api.client.screen.v1;

import java.util.List;
import net.minecraft.client.gui.components.AbstractWidget;
import net.minecraft.client.gui.screens.Screen;

public final class Screens {
    private Screens() {}

    public static List<AbstractWidget> getWidgets(Screen screen) {
        throw new UnsupportedOperationException("compile-only");
    }
}
