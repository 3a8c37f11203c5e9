package dev.ostrel.standin.game;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import net.minecraft.ChatFormatting;
import net.minecraft.network.chat.ClickEvent;
import net.minecraft.network.chat.Component;
import net.minecraft.network.chat.Style;

/** How the stand-in writes down a chat text the mod built: its parts in order, with their styles. */
final class StandinText {
    private StandinText() {}

    private record Part(String text, Style style) {}

    private static void flatten(Component c, List<Part> out) {
        out.add(new Part((String) GameInternals.field(c, "text"), (Style) GameInternals.field(c, "style")));
        for (Object sibling : (List<?>) GameInternals.field(c, "siblings")) {
            flatten((Component) sibling, out);
        }
    }

    private static List<Part> parts(Component c) {
        List<Part> parts = new ArrayList<>();
        flatten(c, parts);
        parts.removeIf(p -> p.text().isEmpty() && p.style().getClickEvent() == null);
        return parts;
    }

    /** The text as the chat shows it, each part that runs a command followed by " -> " and the command. */
    static String line(Component c) {
        StringBuilder sb = new StringBuilder();
        for (Part p : parts(c)) {
            sb.append(p.text());
            if (p.style().getClickEvent() instanceof ClickEvent.RunCommand run) {
                sb.append(" -> ").append(run.command());
            }
        }
        return sb.toString();
    }

    /**
     * Each part as {@code colour [underlined ]"text"[ runs "command"]}, joined by " + " (grey for the
     * game's gray).
     */
    static String styled(Component c) {
        List<String> out = new ArrayList<>();
        for (Part p : parts(c)) {
            ChatFormatting colour = (ChatFormatting) GameInternals.field(p.style(), "color");
            Boolean underlined = (Boolean) GameInternals.field(p.style(), "underlined");
            String name = colour == null ? "plain" : colour == ChatFormatting.GRAY ? "grey"
                    : colour.name().toLowerCase(Locale.ROOT);
            String s = name + (Boolean.TRUE.equals(underlined) ? " underlined" : "") + " \"" + p.text() + "\"";
            if (p.style().getClickEvent() instanceof ClickEvent.RunCommand run) {
                s += " runs \"" + run.command() + "\"";
            }
            out.add(s);
        }
        return String.join(" + ", out);
    }
}
