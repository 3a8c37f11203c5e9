package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.standin.game.GameInternals;
import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.List;
import net.minecraft.client.input.CharacterEvent;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** A character the game hands the host screen reaches the mod's screen as the one char it is. */
class HostScreenTypingTest {
    @ParameterizedTest(name = "U+{0} -> \"{1}\"")
    @CsvSource({"0061, a", "00E9, \u00e9", "4E2D, \u4e2d", "1F600, ''"})
    void aTypedCharacterReachesTheModsScreenUnlessItNeedsTwoChars(String hex, String expected) {
        List<Character> typed = new ArrayList<>();
        ScreenPort.ModScreen shown = (ScreenPort.ModScreen) Proxy.newProxyInstance(
                ScreenPort.ModScreen.class.getClassLoader(), new Class<?>[] {ScreenPort.ModScreen.class},
                (proxy, method, args) -> switch (method.getName()) {
                    case "charTyped" -> typed.add((Character) args[0]);
                    case "title", "kind" -> "typing";
                    default -> null;
                });
        HostScreen screen = new HostScreen(shown, null);
        CharacterEvent event = GameInternals.construct(CharacterEvent.class, new Class<?>[] {int.class},
                Integer.parseInt(hex, 16));
        assertTrue(screen.charTyped(event), "the host screen takes every typed character");
        StringBuilder got = new StringBuilder();
        typed.forEach(got::append);
        assertEquals(expected, got.toString());
    }
}
