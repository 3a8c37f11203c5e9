package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import net.minecraft.client.gui.screens.Screen;
import net.minecraft.network.chat.Component;
import org.junit.jupiter.api.Test;

/** The screen port finds where a 26.1 and a 26.2 client show a screen and keep the one shown. */
class ScreenAccessTest {
    /** 26.1: the client shows through setScreen and keeps the shown screen in its field. */
    public static final class Client261 {
        public Screen screen;
        public final Object gui = new Object();

        public void setScreen(Screen s) {
            screen = s;
        }
    }

    /**
     * 26.2: the GUI sets the screen and hands out the one shown; the client's setScreenAndShow (which forces a
     * frame) is there too and must be passed over.
     */
    public static final class Client262WithGuiSetter {
        public final Gui262WithSetter gui = new Gui262WithSetter();

        public void setScreenAndShow(Screen s) {
            throw new AssertionError("the GUI's setScreen comes first");
        }
    }

    public static final class Gui262WithSetter {
        Screen shown;

        public void setScreen(Screen s) {
            shown = s;
        }

        public Screen screen() {
            return shown;
        }
    }

    /** A 26.2-shaped client whose GUI has no setter: it shows through setScreenAndShow. */
    public static final class Client262 {
        public final Gui262 gui = new Gui262();

        public void setScreenAndShow(Screen s) {
            gui.shown = s;
        }
    }

    public static final class Gui262 {
        Screen shown;

        public Screen screen() {
            return shown;
        }
    }

    /** A client whose GUI took the setter, the shown screen still on the client. */
    public static final class ClientOfGuiSetter {
        public Screen screen;
        public final GuiWithSetter gui = new GuiWithSetter(this);
    }

    public static final class GuiWithSetter {
        private final ClientOfGuiSetter client;

        GuiWithSetter(ClientOfGuiSetter client) {
            this.client = client;
        }

        public void setScreen(Screen s) {
            client.screen = s;
        }
    }

    public static final class Bare {
        public Object screen;
    }

    private static Screen screen() {
        return new Screen(Component.literal("a screen")) {};
    }

    @Test
    void eachShapeShowsAScreenAndReadsItBack() {
        Client261 old = new Client261();
        Client262WithGuiSetter guiSets = new Client262WithGuiSetter();
        Client262 current = new Client262();
        ClientOfGuiSetter moved = new ClientOfGuiSetter();
        Object[][] cases = {
            {old, old.gui, ScreenAccess.find(Client261.class, Object.class)},
            {guiSets, guiSets.gui, ScreenAccess.find(Client262WithGuiSetter.class, Gui262WithSetter.class)},
            {current, current.gui, ScreenAccess.find(Client262.class, Gui262.class)},
            {moved, moved.gui, ScreenAccess.find(ClientOfGuiSetter.class, GuiWithSetter.class)},
        };
        for (Object[] c : cases) {
            ScreenAccess access = (ScreenAccess) c[2];
            assertNull(access.shown(c[0], c[1]), c[0].getClass().getSimpleName());
            Screen s = screen();
            access.show(c[0], c[1], s);
            assertSame(s, access.shown(c[0], c[1]), c[0].getClass().getSimpleName());
            access.show(c[0], c[1], null);
            assertNull(access.shown(c[0], c[1]), c[0].getClass().getSimpleName());
        }
    }

    @Test
    void aClientWithItsOwnSetScreenKeepsItWhereItsGuiHasOneToo() {
        ScreenAccess both = ScreenAccess.find(Client261.class, Gui262WithSetter.class);
        assertFalse(both.setterOnGui());
        assertEquals(Client261.class, both.setter().getDeclaringClass());
    }

    @Test
    void aGameWithNeitherFormSaysWhatIsMissing() {
        IllegalStateException noSetter = assertThrows(IllegalStateException.class,
                () -> ScreenAccess.find(Bare.class, Object.class));
        assertTrue(noSetter.getMessage().contains("setScreenAndShow"), noSetter.getMessage());
        // A setter but no screen of the right type on the client, and no screen() on its GUI.
        IllegalStateException noShown = assertThrows(IllegalStateException.class,
                () -> ScreenAccess.find(Client262.class, Object.class));
        assertTrue(noShown.getMessage().contains("screen()"), noShown.getMessage());
    }
}
