package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.ChatPort;
import dev.ostrel.client.platform.LogPort;
import net.minecraft.ChatFormatting;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.Gui;
import net.minecraft.client.gui.components.ChatComponent;
import net.minecraft.network.chat.ClickEvent;
import net.minecraft.network.chat.Component;
import net.minecraft.network.chat.HoverEvent;
import net.minecraft.network.chat.MutableComponent;
import net.minecraft.network.chat.Style;

/**
 * Local chat lines (the chat's client system messages) and action-bar messages through the game's HUD, on
 * its GUI (26.1) or the GUI's {@code Hud} (26.2), as {@link ChatAccess} finds on the first GUI seen; nothing
 * is sent to a server. Before the GUI exists, or once a member is missing in this game, the fallback takes
 * the line.
 */
final class FabricChat implements ChatPort {
    private final ChatPort fallback;
    private final GameCalls calls;
    private volatile ChatAccess access;

    FabricChat(ChatPort fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("chat", log);
    }

    private static Gui gui() {
        Minecraft client = Minecraft.getInstance();
        return client == null ? null : client.gui;
    }

    private ChatAccess access(Gui gui) {
        ChatAccess found = access;
        if (found == null) {
            found = ChatAccess.find(gui);
            access = found;
        }
        return found;
    }

    @Override
    public void systemLine(String lead, String link, String command, String hover) {
        boolean shown = calls.get(() -> {
            Gui gui = gui();
            if (gui == null) {
                return null;
            }
            ChatComponent chat = access(gui).chat(gui);
            if (chat == null) {
                return null;
            }
            chat.addClientSystemMessage(line(lead, link, command, hover));
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
        if (!shown) {
            fallback.systemLine(lead, link, command, hover);
        }
    }

    /** A grey lead, then the link white and underlined, running the command and showing the hover text. */
    static Component line(String lead, String link, String command, String hover) {
        MutableComponent line = Component.literal(lead).withStyle(Style.EMPTY.withColor(ChatFormatting.GRAY));
        if (!link.isEmpty()) {
            Style style = Style.EMPTY.withColor(ChatFormatting.WHITE).withUnderlined(Boolean.TRUE)
                    .withClickEvent(new ClickEvent.RunCommand(command));
            if (!hover.isEmpty()) {
                style = style.withHoverEvent(new HoverEvent.ShowText(
                        Component.literal(hover).withStyle(Style.EMPTY.withColor(ChatFormatting.GRAY))));
            }
            line.append(Component.literal(link).withStyle(style));
        }
        return line;
    }

    @Override
    public void actionBar(String message) {
        boolean shown = calls.get(() -> {
            Gui gui = gui();
            if (gui == null) {
                return null;
            }
            return access(gui).overlayMessage(gui, Component.literal(message)) ? Boolean.TRUE : null;
        }, () -> Boolean.FALSE);
        if (!shown) {
            fallback.actionBar(message);
        }
    }
}
