package dev.ostrel.client.avatar;

import dev.ostrel.client.OstrelLog;
import dev.ostrel.client.molang.MolangLog;
import dev.ostrel.client.molang.MolangParser;
import dev.ostrel.client.molang.MolangSymbols;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;

/** One avatar context per player; defines the host functions and the shared Molang library. */
public final class AvatarContexts {
    private AvatarContexts() {}

    public static final String LIBRARY = "/assets/brunde/molang/lib.molang";
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile boolean ready;

    /** Registers ostrel.tick_step and defines the library file into the default parser. */
    public static void init() {
        MolangParser parser = MolangParser.defaultParser();
        int[] slots = new int[11];
        for (int k = 0; k <= 10; k++) {
            slots[k] = parser.symbols().slot(MolangSymbols.CONTEXT, "tick_step" + k);
        }
        parser.library().register("ostrel.tick_step", 1, 1, false, (scope, args, off, n) -> {
            double i = args[off];
            int k = Double.isNaN(i) ? 0 : (int) Math.max(0, Math.min(10, Math.floor(i)));
            return scope.get(MolangSymbols.CONTEXT, slots[k]);
        });
        try (InputStream in = AvatarContexts.class.getResourceAsStream(LIBRARY)) {
            if (in == null) {
                throw new FileNotFoundException(LIBRARY);
            }
            parser.defineFunctions(new String(in.readAllBytes(), StandardCharsets.UTF_8));
        } catch (IOException | RuntimeException e) {
            LOG.warn("Ostrel avatar: Molang library not loaded: {}", e.getMessage());
        }
        MolangLog.setSink(message -> LOG.warn("{}", message));
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }
}
