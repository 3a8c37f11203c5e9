package dev.ostrel.client.presence;

import dev.ostrel.client.base.OstrelLog;
import java.net.URI;
import java.util.List;
import java.util.Locale;
import java.util.regex.Pattern;

/** Which service base the presence client talks to, and which sign-in challenges it will prove. */
public final class PresenceEndpoint {
    private PresenceEndpoint() {}

    /** The product's own service domain and the former product's. */
    public static final List<String> SERVICE_DOMAINS = List.of("ostrel.app", "brunde.app");
    private static final Pattern LABEL = Pattern.compile("[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?");
    /**
     * The product's challenge form. A session join proves to whoever picked the server id that this
     * account joined it, so the client only proves texts that can never be a game server's id (those
     * are hex digests): the prefix "ostrel:" and 32 to 128 URL-safe characters.
     */
    private static final Pattern CHALLENGE = Pattern.compile("ostrel:[A-Za-z0-9_-]{32,128}");
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    public static boolean isProductChallenge(String challenge) {
        return challenge != null && CHALLENGE.matcher(challenge).matches();
    }

    /** An https URL whose host is a service domain or a well-formed name under one. */
    public static boolean isProductHost(String url) {
        if (url.length() < 8 || !url.substring(0, 8).equalsIgnoreCase("https://")) {
            return false;
        }
        String host;
        try {
            host = URI.create(url).getHost();
        } catch (IllegalArgumentException e) {
            return false;
        }
        if (host == null) {
            return false;
        }
        host = host.toLowerCase(Locale.ROOT);
        for (String d : SERVICE_DOMAINS) {
            if (host.equals(d)) {
                return true;
            }
            if (host.endsWith("." + d)) {
                String sub = host.substring(0, host.length() - d.length() - 1);
                boolean ok = true;
                for (String label : sub.split("\\.", -1)) {
                    ok &= LABEL.matcher(label).matches();
                }
                if (ok) {
                    return true;
                }
            }
        }
        return false;
    }

    /** The base in use, or null when presence is off. */
    public static String choose(String property, String builtin, boolean devEnvironment, boolean insecure) {
        String v = property == null ? builtin : property.trim();
        if (v.isEmpty() || v.equalsIgnoreCase("off")) {
            return null;
        }
        if (v.endsWith("/")) {
            v = v.substring(0, v.length() - 1);
        }
        if (v.equals(builtin)) {
            return v;
        }
        boolean accepted = isProductHost(v) || (devEnvironment
                && (v.regionMatches(true, 0, "https://", 0, 8) || insecure));
        if (accepted) {
            return v;
        }
        LOG.warnOnce("presence-endpoint", "Ostrel presence: ignoring endpoint {} — not a Ostrel host over https and no "
                + "development environment; using {}", v, builtin);
        return builtin;
    }

    /** The insecure switch: the property and the loader's development environment, never the property alone. */
    public static boolean insecure(String property, boolean devEnvironment) {
        if (!"true".equals(property)) {
            return false;
        }
        if (!devEnvironment) {
            LOG.warnOnce("presence-insecure", "Ostrel presence: -Dostrel.presence.insecure ignored — a release client "
                    + "always proves account ownership and always uses https");
            return false;
        }
        return true;
    }
}
