package dev.ostrel.client.features;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.HudLayers;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Optional;
import java.util.Set;

/**
 * Built-in rules of well-known public server networks: while connected to one, the modules its rules
 * forbid are held off, "flagged" modules are held off unless the player chose "keep", and where the
 * rule says so the map mods' overlays and full-screen maps are hidden.
 */
public final class ServerRules {
    private ServerRules() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** One network's rule. */
    public record Rule(String domain, String dotDomain, Set<String> blockedModules, boolean minimapsBanned,
                       Set<String> flaggedModules) {
        static Rule of(String domain, Set<String> blocked, boolean maps, Set<String> flagged) {
            String d = domain.toLowerCase(Locale.ROOT);
            return new Rule(d, "." + d, blocked, maps, flagged);
        }
    }

    public static final List<Rule> RULES = List.of(
            Rule.of("hypixel.net", Set.of("freecam", "inventorysort"), true, Set.of("sprint", "tnttimer", "mlgcobweb")),
            Rule.of("cubecraft.net", Set.of("freecam", "inventorysort"), true, Set.of()),
            Rule.of("minemen.club", Set.of("freecam"), true, Set.of()),
            Rule.of("mineplex.com", Set.of("freecam"), false, Set.of()),
            Rule.of("manacube.com", Set.of("freecam"), false, Set.of()),
            Rule.of("wynncraft.com", Set.of("freecam"), false, Set.of()),
            Rule.of("mccentral.org", Set.of("freecam"), false, Set.of()));

    public static final List<String> MAP_ELEMENTS = List.of("xaerohud:hud", "journeymap:hud", "journeymap:hud_first",
            "journeymap:hud_before_effects", "journeymap:hud_after_effects", "journeymap:hud_before_scoreboard",
            "journeymap:hud_after_scoreboard");
    public static final List<String> MAP_SCREENS = List.of("xaero.map.gui.", "journeymap.client.ui.fullscreen.");

    private static volatile boolean ready;
    private static volatile Rule current;
    private static volatile boolean mapsWrapped;
    private static String lastAddress;
    private static String lastHost;

    public static void init() {
        ready = true;
        var p = Platform.get();
        p.events().onDisconnect(() -> apply(null));
        p.events().onClientStarted(ServerRules::wrapMapElements);
    }

    public static boolean ready() {
        return ready;
    }

    /** Wraps the map mods' HUD elements so they draw nothing while maps are hidden. */
    static void wrapMapElements() {
        HudLayers hud = Platform.get().hud();
        for (String id : MAP_ELEMENTS) {
            boolean ok = hud.wrap(id, inner -> (canvas, pt) -> {
                if (!minimapsBanned()) {
                    inner.render(canvas, pt);
                }
            });
            if (ok) {
                mapsWrapped = true;
                LOG.info("Server rules: map overlay {} is under compliance control", id);
            }
        }
    }

    /** The host of a server address: trimmed, lower case, without port and trailing dots. */
    public static String host(String address) {
        if (address == null) {
            return null;
        }
        String h = address.trim().toLowerCase(Locale.ROOT);
        int colon = h.indexOf(':');
        if (colon >= 0) {
            h = h.substring(0, colon);
        }
        while (h.endsWith(".")) {
            h = h.substring(0, h.length() - 1);
        }
        return h;
    }

    /** The first rule whose domain is the host or a parent domain of it. */
    public static Rule match(String host) {
        if (host == null || host.isEmpty()) {
            return null;
        }
        for (Rule r : RULES) {
            if (host.equals(r.domain()) || host.endsWith(r.dotDomain())) {
                return r;
            }
        }
        return null;
    }

    /** Called every client tick: finds and applies the rule for the current server. */
    public static void tick() {
        ClientState st = Platform.get().state();
        ClientState.Server server = st.connected() ? st.server() : null;
        String address = server == null ? null : server.address();
        String host;
        synchronized (ServerRules.class) {
            if (address == null || address.isEmpty()) {
                lastAddress = null;
                lastHost = null;
                host = null;
            } else if (address.equals(lastAddress)) {
                host = lastHost;
            } else {
                lastAddress = address;
                lastHost = host(address);
                host = lastHost;
            }
        }
        apply(match(host));
    }

    public static void check() {
        tick();
    }

    static synchronized void apply(Rule next) {
        Rule old = current;
        if (old == next) {
            return;
        }
        current = next;
        Set<String> was = old == null ? Set.of() : old.blockedModules();
        Set<String> now = next == null ? Set.of() : next.blockedModules();
        LockSets.settleChanges(was, now, ServerRules::settle);
        if (next != null) {
            List<String> flagged = new ArrayList<>(next.flaggedModules());
            flagged.sort(null);
            LOG.info("Server rules for {}: {} module(s) off{}{}", next.domain(), next.blockedModules().size(),
                    next.minimapsBanned() ? ", map mods hidden" : "",
                    flagged.isEmpty() ? "" : ", flagged: " + String.join(", ", flagged));
        } else {
            LOG.info("Server rules lifted \u2014 everything follows user config again");
        }
    }

    private static void settle(String id, boolean on) {
        FeaturesManager.get().byId(id).ifPresent(m -> {
            if (FeaturesConfig.get().enabled(id) && !ServerPolicy.disabled(id)) {
                m.onToggled(on);
            }
        });
    }

    public static Rule currentRule() {
        return current;
    }

    public static boolean blocked(String id) {
        Rule r = current;
        return r != null && r.blockedModules().contains(id);
    }

    public static boolean blocks(String id) {
        return blocked(id);
    }

    public static boolean suppressed(String id) {
        Rule r = current;
        if (r == null || !r.flaggedModules().contains(id) || !FeaturesConfig.get().enabled(id)
                || ServerPolicy.disabled(id)) {
            return false;
        }
        String choice = FeaturesConfig.get().optionRaw(id, "flagged", "off");
        return !choice.equals("keep");
    }

    public static boolean sprintSuppressed() {
        return suppressed("sprint");
    }

    public static boolean minimapsBanned() {
        Rule r = current;
        return r != null && r.minimapsBanned();
    }

    /** Rules are in force and actually hold something off (the HUD badge). */
    public static boolean active() {
        Rule r = current;
        if (r == null) {
            return false;
        }
        if (r.minimapsBanned() && mapsWrapped) {
            return true;
        }
        for (String id : r.flaggedModules()) {
            if (suppressed(id)) {
                return true;
            }
        }
        for (String id : r.blockedModules()) {
            if (FeaturesConfig.get().enabled(id)) {
                return true;
            }
        }
        return false;
    }

    /** No screen instead of a full-screen map while maps are hidden. */
    public static Optional<ScreenPort.GameScreen> filterScreen(Optional<ScreenPort.GameScreen> screen) {
        if (screen.isPresent() && minimapsBanned()) {
            String cls = screen.get().className();
            for (String prefix : MAP_SCREENS) {
                if (cls.startsWith(prefix)) {
                    return Optional.empty();
                }
            }
        }
        return screen;
    }

    static synchronized void reset() {
        current = null;
        mapsWrapped = false;
        lastAddress = null;
        lastHost = null;
    }
}
