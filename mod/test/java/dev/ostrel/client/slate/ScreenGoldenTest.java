package dev.ostrel.client.slate;

import dev.ostrel.client.ui.EmoteWheelModel;
import dev.ostrel.client.ui.EmoteWheelPainter;
import java.util.List;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;

/** Smoke images of the screens' drawn parts against the stored references. */
class ScreenGoldenTest {
    @Test
    void emoteWheel() throws Exception {
        List<EmoteWheelModel.WheelEmote> emotes = IntStream.range(0, 6)
                .mapToObj(i -> new EmoteWheelModel.WheelEmote("e" + i, List.of("Wave", "Dance", "Clap", "Bow",
                        "Salute", "Shrug").get(i))).toList();
        EmoteWheelModel w = new EmoteWheelModel(new EmoteWheelModel.Emotes() {
            public List<EmoteWheelModel.WheelEmote> wheel() {
                return emotes;
            }

            public void play(String id) {}

            public void setPreview(int previewId, String id) {}

            public void clearPreviews() {}
        }, 400, 400);
        w.pointer(200 + 90, 200);
        float[] hover = new float[6];
        hover[w.hovered()] = 1;
        SlateToolkitTest.assertLooksLike("emote-wheel",
                SlateToolkitTest.render(400, 400, g -> EmoteWheelPainter.paint(g, w, 200, 200, 1.5f, hover, 1)));
        w.close();
    }

    @Test
    void beamOnAPill() throws Exception {
        SlateToolkitTest.assertLooksLike("beam-pill", SlateToolkitTest.render(260, 80, g -> {
            Ink.fillPill(g, 20, 20, 220, 40, Ink.PILL_BG);
            Beam.draw(g, 20, 20, 220, 40, 20, 1, 0.7, 1, Beam.Size.SM);
        }));
    }
}
