package net.fabricmc.fabric.api.client.screen.v1;

import dev.ostrel.standin.game.GameInternals;
import java.util.List;
import net.minecraft.client.gui.components.AbstractWidget;
import net.minecraft.client.gui.screens.Screen;

/** The event API's access to a screen's widgets: the screen's own list, so what is added shows and takes clicks. */
public final class Screens {
    private Screens() {}

    @SuppressWarnings("unchecked")
    public static List<AbstractWidget> getWidgets(Screen screen) {
        return (List<AbstractWidget>) GameInternals.field(screen, "widgets");
    }
}
