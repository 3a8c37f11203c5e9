package dev.ostrel.client.ui;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;

class EmoteWheelModelTest {
    /** The emote engine as the wheel sees it. */
    static final class FakeEmotes implements EmoteWheelModel.Emotes {
        final List<EmoteWheelModel.WheelEmote> list;
        final List<String> played = new ArrayList<>();
        final List<String> previews = new ArrayList<>();
        int cleared;

        FakeEmotes(int n) {
            list = IntStream.range(0, n).mapToObj(i -> new EmoteWheelModel.WheelEmote("e" + i, "Emote " + i))
                    .toList();
        }

        public List<EmoteWheelModel.WheelEmote> wheel() {
            return list;
        }

        public void play(String id) {
            played.add(id);
        }

        public void setPreview(int previewId, String id) {
            previews.add(previewId + "=" + id);
        }

        public void clearPreviews() {
            cleared++;
        }
    }

    private static final int W = 1000;
    private static final int H = 800;

    @Test
    void sectorsStartAtTwelveAndRunClockwise() {
        FakeEmotes e = new FakeEmotes(8);
        EmoteWheelModel w = new EmoteWheelModel(e, W, H);
        double r = (w.outerRadius() + w.innerRadius()) / 2;
        assertEquals(0, w.hoverAt(500, 400 - r));
        assertEquals(2, w.hoverAt(500 + r, 400));
        assertEquals(4, w.hoverAt(500, 400 + r));
        assertEquals(6, w.hoverAt(500 - r, 400));
        assertEquals(-1, w.hoverAt(500, 400 - 0.7 * w.innerRadius()), "centre hole");
        assertEquals(0, w.hoverAt(500, 400 - 0.73 * w.innerRadius()));
        assertEquals(-1, w.hoverAt(500, 400 - 1.16 * w.outerRadius()));
        assertEquals(List.of("-1000500=e0", "-1000501=e1"), e.previews.subList(0, 2));
        double[] d2 = w.direction(2);
        assertEquals(1, d2[0], 1e-9);
        assertEquals(0, d2[1], 1e-9);

        EmoteWheelModel one = new EmoteWheelModel(new FakeEmotes(1), W, H);
        for (double a = 0; a < 360; a += 30) {
            double rad = Math.toRadians(a);
            assertEquals(0, one.hoverAt(500 + r * Math.cos(rad), 400 + r * Math.sin(rad)), "angle " + a);
        }
    }

    @Test
    void holdAimReleasePlays() {
        FakeEmotes e = new FakeEmotes(4);
        EmoteWheelModel w = new EmoteWheelModel(e, W, H);
        assertTrue(EmoteWheelModel.isShowing());
        w.keyPressed();
        assertFalse(w.closed(), "the held key's repeats are swallowed");
        w.pointer(700, 400);
        w.keyReleased();
        assertEquals(List.of("e1"), e.played);
        assertTrue(w.closed());
        assertFalse(EmoteWheelModel.isShowing());
        assertEquals(1, e.cleared);
    }

    @Test
    void tapOpenThenTapAgainClosesWithoutPlayingAndSuppressesReopen() {
        FakeEmotes e = new FakeEmotes(4);
        EmoteWheelModel w = new EmoteWheelModel(e, W, H);
        w.pointer(500, 400);
        w.keyReleased();
        assertFalse(w.closed(), "nothing aimed at: stays open");
        w.keyPressed();
        assertTrue(w.closed());
        assertEquals(List.of(), e.played);
        assertTrue(EmoteWheelModel.reopenSuppressed());
        EmoteWheelModel.clearReopenSuppression();
        assertFalse(EmoteWheelModel.reopenSuppressed());
    }

    @Test
    void emptyWheelClosesOnAFarClick() {
        FakeEmotes e = new FakeEmotes(0);
        EmoteWheelModel w = new EmoteWheelModel(e, W, H);
        assertEquals(-1, w.hoverAt(500, 200));
        w.click(510, 400);
        assertFalse(w.closed());
        w.click(5, 5);
        assertTrue(w.closed());
    }

    @Test
    void labelsStayInsideTheRing() {
        double outer = 248;
        for (double a = 0; a < Math.PI * 2; a += 0.1) {
            double d = EmoteWheelModel.labelDistance(Math.sin(a), -Math.cos(a), 40, 7, outer, 1);
            double x = Math.sin(a) * d;
            double y = -Math.cos(a) * d;
            for (double[] c : new double[][] {{-40, -7}, {40, -7}, {-40, 7}, {40, 7}}) {
                assertTrue(Math.hypot(x + c[0], y + c[1]) <= outer - 6 + 1e-6, "angle " + a);
            }
        }
    }
}
