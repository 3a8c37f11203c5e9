package dev.ostrel.client.avatar;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangLibrary;
import dev.ostrel.client.molang.MolangParseException;
import dev.ostrel.client.molang.MolangParser;
import dev.ostrel.client.molang.MolangScope;
import dev.ostrel.client.molang.MolangSymbols;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/** The two shared avatar scripts (function library and controller), loaded once per session. */
public final class AvatarScripts {
    public static final String LIBRARY = "/assets/brunde/molang/lib.molang";
    public static final String CONTROLLER = "/assets/brunde/molang/controller.molang";
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile AvatarScripts shared;

    private final MolangParser parser;
    private final MolangExpr controller;
    private final boolean libraryLoaded;
    private final boolean controllerLoaded;
    private int[] queryBySlot = new int[0];

    private AvatarScripts(MolangParser parser, String library, String controllerText) {
        this.parser = parser;
        boolean libOk = trialLibrary(library);
        boolean ctlOk = libOk && trialController(library, controllerText);
        registerHostFunctions(parser);
        if (libOk) {
            parser.defineFunctions(library);
        }
        this.controller = ctlOk ? parser.compile(controllerText) : MolangExpr.ZERO;
        this.libraryLoaded = libOk;
        this.controllerLoaded = ctlOk;
        bindQueries();
    }

    public static AvatarScripts shared() {
        AvatarScripts s = shared;
        if (s == null) {
            synchronized (AvatarScripts.class) {
                s = shared;
                if (s == null) {
                    s = new AvatarScripts(MolangParser.defaultParser(), resource(LIBRARY), resource(CONTROLLER));
                    shared = s;
                }
            }
        }
        return s;
    }

    /** Scripts from given texts on a fresh parser (for tools and tests). */
    public static AvatarScripts of(String library, String controller) {
        return new AvatarScripts(new MolangParser(new MolangSymbols(), MolangLibrary.standard()), library, controller);
    }

    static String resource(String path) {
        try (InputStream in = AvatarScripts.class.getResourceAsStream(path)) {
            if (in == null) {
                LOG.warnOnce("avatar-resource:" + path, "Ostrel avatar: resource {} is missing from the jar", path);
                return "";
            }
            return new String(in.readAllBytes(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            LOG.warnOnce("avatar-resource:" + path, "Ostrel avatar: resource {} could not be read — {}", path,
                    e.toString());
            return "";
        }
    }

    static void registerHostFunctions(MolangParser parser) {
        int[] slots = new int[11];
        for (int k = 0; k <= 10; k++) {
            slots[k] = parser.symbols().slot(MolangSymbols.CONTEXT, "tick_step" + k);
        }
        parser.library().register("ostrel.tick_step", 1, 1, false, (scope, args, off, n) -> {
            double i = args[off];
            int k = Double.isNaN(i) ? 0 : (int) Math.max(0, Math.min(10, Math.floor(i)));
            return scope.get(MolangSymbols.CONTEXT, slots[k]);
        });
    }

    private static boolean trialLibrary(String library) {
        return trial(library, null);
    }

    private static boolean trialController(String library, String controller) {
        return trial(library, controller);
    }

    /** Loads into a throw-away parser so a broken script never half-defines the shared one. */
    private static boolean trial(String library, String controller) {
        String which = controller == null ? "library" : "controller";
        String path = controller == null ? LIBRARY : CONTROLLER;
        try {
            MolangParser p = new MolangParser(new MolangSymbols(), MolangLibrary.standard());
            registerHostFunctions(p);
            p.defineFunctions(library);
            if (controller != null) {
                p.compile(controller);
            }
            return true;
        } catch (MolangParseException e) {
            LOG.warnOnce("avatar-scripts:" + which, "Ostrel avatar: {} failed to parse — {} (line {}, column {}). {} for "
                    + "this session.", path, e.detail(), e.line(), e.column(),
                    controller == null ? "Function library and controller disabled" : "Controller disabled");
            return false;
        } catch (OutOfMemoryError oom) {
            throw oom;
        } catch (RuntimeException e) {
            LOG.warnOnce("avatar-scripts:broken:" + which, "Ostrel avatar: {} is unusable — {}. {} for this session.",
                    path, e.toString(),
                    controller == null ? "Function library and controller disabled" : "Controller disabled");
            return false;
        }
    }

    private void bindQueries() {
        int[] table = new int[0];
        for (AvatarQuery q : AvatarQuery.values()) {
            for (String name : q.names) {
                int slot = parser.symbols().slot(MolangSymbols.QUERY, name);
                if (slot >= table.length) {
                    int old = table.length;
                    table = Arrays.copyOf(table, slot + 16);
                    Arrays.fill(table, old, table.length, -1);
                }
                table[slot] = q.ordinal();
            }
        }
        queryBySlot = table;
    }

    public MolangParser parser() {
        return parser;
    }

    public MolangExpr controller() {
        return controller;
    }

    public MolangScope newScope() {
        return parser.newScope();
    }

    public MolangExpr compile(String text) {
        return parser.compile(text);
    }

    public boolean libraryLoaded() {
        return libraryLoaded;
    }

    public boolean controllerLoaded() {
        return controllerLoaded;
    }

    public int queryIndex(int slot) {
        int[] t = queryBySlot;
        return slot >= 0 && slot < t.length ? t[slot] : -1;
    }

    public int contextSlot(String name) {
        return parser.symbols().slot(MolangSymbols.CONTEXT, name);
    }
}
