package dev.ostrel.standin.game;

import java.util.ArrayList;
import java.util.List;
import java.util.UUID;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.components.PlayerTabOverlay;
import net.minecraft.client.multiplayer.PlayerInfo;
import net.minecraft.network.chat.Component;

/**
 * The player list of the open level as the game's list draws it: each entry's name from the list's own
 * name method, which on a game that wove the name hook returns through the hook's injection at its return.
 */
public final class StandinTabListProbe {
    private static final String HOOK = "PlayerTabOverlayMixin";

    private StandinTabListProbe() {}

    /** Lists one more player (no product user) beside the local player, then the names as the list shows them. */
    public static List<String> namesWithStranger() {
        StandinPlayers.list(Minecraft.getInstance(), new UUID(7, 7), "Stranger");
        return names();
    }

    /** The shown name of each entry of the connection's player list, in order. */
    public static List<String> names() {
        PlayerTabOverlay list = GameInternals.construct(PlayerTabOverlay.class);
        boolean woven = StandinGame.current().wovenHooks().contains(HOOK);
        List<String> out = new ArrayList<>();
        for (PlayerInfo info : Minecraft.getInstance().getConnection().getOnlinePlayers()) {
            Component name = list.getNameForDisplay(info);
            if (woven) {
                name = Woven.<Component>injectReturn(HOOK, "ostrel$getNameForDisplay", name, info).getReturnValue();
            }
            out.add(name.getString());
        }
        return out;
    }
}
