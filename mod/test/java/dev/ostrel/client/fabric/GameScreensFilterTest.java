package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;

import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.ScreenPort;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.function.UnaryOperator;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.gui.screens.TitleScreen;
import org.junit.jupiter.api.Test;

/** The screen rules on the game's own screens: what they see of a screen, and what the game is handed back. */
class GameScreensFilterTest {
    /** A screen of the mod's that draws nothing. */
    record Mod(String kind) implements ScreenPort.ModScreen {
        @Override
        public String title() {
            return kind;
        }

        @Override
        public void resize(int fbWidth, int fbHeight, int guiScale) {}

        @Override
        public void render(RenderSubmission.Canvas canvas, double mouseX, double mouseY) {}

        @Override
        public void mousePressed(double x, double y) {}

        @Override
        public void mouseDragged(double x, double y, boolean shift) {}

        @Override
        public void mouseReleased(double x, double y) {}

        @Override
        public void mouseScrolled(double x, double y, double notches) {}

        @Override
        public boolean keyPressed(int key, boolean ctrl, boolean shift) {
            return false;
        }

        @Override
        public void charTyped(char c) {}

        @Override
        public void removed() {}
    }

    private static final ScreenPort NO_PORT = new ScreenPort() {
        @Override
        public Optional<GameScreen> current() {
            return Optional.empty();
        }

        @Override
        public void set(Optional<GameScreen> screen) {}
    };

    @Test
    void theRulesSeeTheModsScreenItselfAndAReplacementByOneIsShownAsAGameScreen() {
        Mod editor = new Mod("ostrel.hud_editor");
        Mod video = new Mod("ostrel.video");
        Screen title = new TitleScreen();
        Screen hosted = new HostScreen(editor, NO_PORT);
        List<Optional<ScreenPort.GameScreen>> seen = new ArrayList<>();
        UnaryOperator<Optional<ScreenPort.GameScreen>> keep = in -> {
            seen.add(in);
            return in;
        };

        assertSame(hosted, GameScreens.filter(hosted, keep), "a kept screen of the mod's is the same game screen");
        assertSame(editor, seen.get(0).orElseThrow(), "the rules see the mod's screen, not the game screen around it");
        assertSame(title, GameScreens.filter(title, keep), "a kept game screen stays");
        assertEquals("title", seen.get(1).orElseThrow().kind(), "the title screen is seen as the title screen");
        assertNull(GameScreens.filter(title, in -> Optional.empty()), "a rule that closes leaves no screen");

        Screen replaced = GameScreens.filter(title, in -> Optional.of(video));
        HostScreen shown = assertInstanceOf(HostScreen.class, replaced, "a replacement is shown as a game screen");
        assertSame(video, shown.shown);
        assertEquals("ostrel.video", shown.getTitle().getString());
    }
}
