package dev.ostrel.client.modules;

import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.features.VanillaHudModule;
import java.util.List;

/** The modules in registration order: the order of ticks, of HUD layout and of every list shown. */
public final class ModuleCatalogue {
    private ModuleCatalogue() {}

    static final String[] COLOURS = {"white", "ember", "aqua", "lime", "violet"};

    public static List<Module> create() {
        return create(dev.ostrel.client.platform.Platform.get().hud());
    }

    /** The catalogue; the crosshair only when the game's crosshair element could be replaced. */
    public static List<Module> create(dev.ostrel.client.platform.HudLayers hud) {
        List<Module> all = new java.util.ArrayList<>(base());
        Crosshair crosshair = new Crosshair();
        if (crosshair.hook(hud)) {
            all.add(all.indexOf(all.stream().filter(m -> m.id().equals("namebadge")).findFirst().orElseThrow()) + 1,
                    crosshair);
        }
        all.addAll(VanillaHudModule.hooked(hud));
        return List.copyOf(all);
    }

    static List<Module> base() {
        return List.of(
                new Widgets.Fps(),
                new Widgets.Ping(),
                new Widgets.Coords(),
                new MoreWidgets.Keystrokes(),
                new Widgets.Cps(),
                new MoreWidgets.Armor(),
                new Widgets.Effects(),
                new Widgets.Session(),
                new MoreWidgets.InfoHud(),
                new Widgets.Direction(),
                new Widgets.Clock(),
                new Widgets.DayCounter(),
                new Widgets.Stopwatch(),
                new Widgets.Memory(),
                new Widgets.ServerAddress(),
                new MoreWidgets.PackDisplay(),
                new Widgets.Saturation(),
                new MoreWidgets.ItemInfo(),
                new MoreWidgets.ItemCounter(),
                new Widgets.Mlg(),
                new Zoom(),
                new Widgets.Sprint(),
                new Fullbright(),
                new LowFire(),
                new LowShield(),
                new SimpleModule("inventorysort", "Inventory Tidy", "Sort the inventory or chest under the mouse "
                        + "with R, and lock slots (Alt + click) so the sort and shift-click leave them alone."),
                new Freecam(),
                new TntTimer(),
                new ChunkBorders(),
                new SimpleModule("blockoverlay", "Block Overlay", "The block you aim at, highlighted \u2014 vanilla's "
                        + "outline in your colour, with an optional fill.",
                        ModuleOption.choice("style", "Style", "both", "outline", "fill", "both"),
                        ModuleOption.choice("color", "Color", "white", COLOURS),
                        ModuleOption.slider("opacity", "Fill opacity", 20, 10, 60, 5, "%")),
                new SimpleModule("selftag", "Self Player Tag", "See your own name tag in third person."),
                new SimpleModule("namebadge", "Ostrel Badge",
                        "Show the Ostrel mark on the name tags of other Ostrel players."),
                new SimpleModule("screenshots", "Screenshots",
                        "Chat actions for every capture \u2014 copy the image, open it, jump to the folder.",
                        ModuleOption.bool("autocopy", "Copy to clipboard on capture", false)),
                new SimpleModule("discord", "Discord", "Show what you're playing as your Discord activity \u2014 "
                        + "world, server and session time. Your Discord friends see this; it goes to Discord Inc. "
                        + "(USA).", ModuleOption.bool("server", "Show server address \u2014 your friends see it", false),
                        ModuleOption.bool("world", "Show world name \u2014 your friends see it", false)),
                new SimpleModule("presence", "Ostrel badges", "Show Ostrel badges, capes and emotes of other players. "
                        + "Asks the Ostrel service which players around you use Ostrel."));
    }
}
