package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import dev.ostrel.client.platform.ScreenPort.AvatarView;
import dev.ostrel.standin.game.StandinAvatars;
import java.util.Map;
import org.junit.jupiter.api.Test;

/** The stand-in's avatar: which skin texel lands on which pixel, the hat layer in front, worn pieces. */
class StandinAvatarsTest {
    /** A skin whose head front and back texels all differ; the hat layer is clear but for one texel. */
    static int[] skin() {
        int[] s = new int[64 * 64];
        for (int j = 0; j < 8; j++) {
            for (int i = 0; i < 8; i++) {
                s[(8 + j) * 64 + 8 + i] = 0xFF000000 | (40 + i * 20) << 16 | (40 + j * 20) << 8 | 0x20;
                s[(8 + j) * 64 + 24 + i] = 0xFF000000 | 0x20 << 16 | (40 + j * 20) << 8 | (40 + i * 20);
            }
        }
        s[(8 + 7) * 64 + 40 + 7] = 0xFFFFFFFF;
        return s;
    }

    /** The figure is lit from its front: the front at 95 % of its texels' brightness, the back at 70 %. */
    static int lit(int argb, double k) {
        return 0xFF000000 | (int) (((argb >> 16) & 255) * k) << 16 | (int) (((argb >> 8) & 255) * k) << 8
                | (int) ((argb & 255) * k);
    }

    /** Head on, one GUI pixel per skin pixel, the head's middle (1.75 blocks) in the middle of 16 × 16. */
    static AvatarView headOn(float yaw, Map<String, String> loadout) {
        return new AvatarView(-1_000_001, loadout, null, yaw, 0, 16, 28 / 16f, 0, 0, 16, 16);
    }

    @Test
    void theFaceLooksAtTheCameraAtYaw180AndTheBackAtYaw0() {
        int[] s = skin();
        int[] faceOn = StandinAvatars.render(s, headOn(180, Map.of()));
        int[] backOn = StandinAvatars.render(s, headOn(0, Map.of()));
        for (int j = 0; j < 8; j++) {
            for (int i = 0; i < 8; i++) {
                int at = (4 + j) * 16 + 4 + i;
                int face = i == 7 && j == 7 ? 0xFFFFFFFF : s[(8 + j) * 64 + 8 + i];
                assertEquals(Integer.toHexString(lit(face, 0.95)), Integer.toHexString(faceOn[at]),
                        "face texel " + i + "," + j + (face == 0xFFFFFFFF ? " under the hat layer" : ""));
                assertEquals(Integer.toHexString(lit(s[(8 + j) * 64 + 24 + i], 0.7)), Integer.toHexString(backOn[at]),
                        "back texel " + i + "," + j);
            }
        }
        assertEquals(0, faceOn[0], "outside the figure nothing is drawn");
    }

    @Test
    void aWornPieceShowsAtItsSlotAndAnEmptyRectangleDrawsNothing() {
        int[] s = skin();
        int above = 1 * 16 + 8;
        assertEquals(0, StandinAvatars.render(s, headOn(180, Map.of()))[above], "nothing above the bare head");
        assertNotEquals(0, StandinAvatars.render(s, headOn(180, Map.of("head", "halo_ring")))[above],
                "a head piece sits on top of the head");
        assertNull(StandinAvatars.render(s, new AvatarView(0, Map.of(), null, 180, 0, 16, 1, 5, 5, 5, 9)));
        assertNull(StandinAvatars.render(new int[12], headOn(180, Map.of())), "a skin that is not 64 × 64");
    }
}
