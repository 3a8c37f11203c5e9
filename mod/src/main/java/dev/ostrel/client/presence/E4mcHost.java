package dev.ostrel.client.presence;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.LoaderPort;
import dev.ostrel.client.platform.LogPort;
import java.lang.reflect.Field;
import java.util.Optional;

/**
 * Reads the address of the world the player hosts through the e4mc mod: the relay address it logs
 * ("Domain assigned: ..."), while its session reports the state "STARTED".
 */
public final class E4mcHost {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    static final String CLIENT_CLASS = "link.e4mc.E4mcClient";
    static final String SESSION_CLASS = "link.e4mc.QuiclimeSession";

    private volatile boolean armed;
    private volatile String domain;
    private Field session;
    private Field state;

    /** Arms detection once when the hosting mod is loaded, its two fields resolve and its log can be followed. */
    public synchronized void init(LoaderPort loader, LogPort logs, ClassLoader classes) {
        if (armed || loader.modVersion("e4mc").isEmpty()) {
            return;
        }
        try {
            Field s = Class.forName(CLIENT_CLASS, false, classes).getField("session");
            Field st = Class.forName(SESSION_CLASS, false, classes).getField("state");
            if (!logs.listen("e4mc", "ostrel-e4mc-domain", this::logLine)) {
                LOG.debug("Ostrel presence: e4mc log channel unavailable ({})", logs.getClass().getName());
                return;
            }
            session = s;
            state = st;
            armed = true;
            LOG.info("Ostrel presence: e4mc detected \u2014 world hosting is shareable");
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            LOG.debug("Ostrel presence: e4mc present but not readable: {}", e.toString());
        }
    }

    /** A line of the hosting mod's log: keeps the relay address it was given. */
    void logLine(String text) {
        try {
            if (text == null || !text.startsWith("Domain assigned: ")) {
                return;
            }
            Optional<String> d = RemoteHosting.assignedDomain(text);
            if (d.isPresent()) {
                domain = d.get();
                LOG.info("Ostrel presence: hosting world at {}", d.get());
            } else {
                LOG.debug("Ostrel presence: refused hosting address '{}' outside the relay domain",
                        text.substring("Domain assigned: ".length()).trim());
            }
        } catch (RuntimeException ignored) {
            // a listener never breaks the hosting mod's logging
        }
    }

    public boolean available() {
        return armed;
    }

    /** The relay address while the hosted world's session runs, else empty; a read failure disarms for good. */
    public Optional<String> hostingAddress() {
        if (!armed) {
            return Optional.empty();
        }
        try {
            Object s = session.get(null);
            if (s == null) {
                domain = null;
                return Optional.empty();
            }
            Object st = state.get(s);
            if (!(st instanceof Enum<?> e) || !e.name().equals("STARTED")) {
                domain = null;
                return Optional.empty();
            }
            return Optional.ofNullable(domain);
        } catch (ReflectiveOperationException | RuntimeException e) {
            armed = false;
            LOG.debug("Ostrel presence: e4mc session unreadable, hosting not published: {}", e.toString());
            return Optional.empty();
        }
    }
}
