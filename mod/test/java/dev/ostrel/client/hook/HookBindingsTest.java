package dev.ostrel.client.hook;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.io.IOException;
import java.io.InputStream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class HookBindingsTest {
    /** An injection left unbound. */
    static final class Unported {
        void onTick() {
            HookGuard.unported("Unported.onTick");
        }
    }

    /** Bound injections that still name the guard's other forms and a string "unported". */
    static final class Bound {
        static final String WORD = "unported";
        long wide = 1L << 40;
        double number = 2.5;

        boolean onTick() {
            return HookGuard.on(WORD) && HookGuard.run("Bound.onTick", () -> HookGuard.switchedOff("unported"));
        }
    }

    /** The same name on another class is not the guard's. */
    static final class OtherUnported {
        static void unported(String key) {}

        void onTick() {
            unported("OtherUnported.onTick");
        }
    }

    private static byte[] bytesOf(Class<?> c) throws IOException {
        try (InputStream in = c.getClassLoader().getResourceAsStream(c.getName().replace('.', '/') + ".class")) {
            return in.readAllBytes();
        }
    }

    @ParameterizedTest(name = "{0}: {1}")
    @CsvSource({"Unported, true", "Bound, false", "OtherUnported, false"})
    void aHookClassIsUnboundExactlyWhenItsCodeCallsTheGuardsUnported(String name, boolean unported) throws Exception {
        Class<?> c = Class.forName(HookBindingsTest.class.getName() + "$" + name);
        assertEquals(unported, HookBindings.callsUnported(bytesOf(c)));
    }

    @org.junit.jupiter.api.Test
    void aMissingOrUnreadableHookClassIsNotBound() {
        assertFalse(HookBindings.bound("NoSuchHookMixin"));
        assertThrows(IOException.class, () -> HookBindings.callsUnported(new byte[] {1, 2, 3, 4, 0, 0, 0, 0}));
    }
}
