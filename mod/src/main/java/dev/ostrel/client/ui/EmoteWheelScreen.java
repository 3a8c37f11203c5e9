package dev.ostrel.client.ui;

import dev.ostrel.client.slate.Drawn;
import dev.ostrel.client.slate.Motion;
import dev.ostrel.client.slate.UiScale;
import java.awt.Graphics2D;

/** The emote wheel as a drawn screen: hold the emote key, aim with the pointer, release to play. */
public final class EmoteWheelScreen implements Drawn {
    public static final String KIND = "ostrel.emote_wheel";
    private final EmoteWheelModel.Emotes emotes;
    private EmoteWheelModel model;
    private float s = 1;
    private int fbW;
    private int fbH;
    private final Motion.Tween[] hover = new Motion.Tween[dev.ostrel.client.emotes.engine.EmoteEngine.WHEEL_SLOTS];

    public EmoteWheelScreen(EmoteWheelModel.Emotes emotes) {
        this.emotes = emotes;
        for (int i = 0; i < hover.length; i++) {
            hover[i] = new Motion.Tween(0);
        }
    }

    public EmoteWheelModel model() {
        return model;
    }

    @Override
    public void layout(int fbWidth, int fbHeight, int guiScale) {
        fbW = fbWidth;
        fbH = fbHeight;
        s = UiScale.overlay(fbW, fbH, guiScale);
        if (model == null) {
            model = new EmoteWheelModel(emotes, fbW, fbH);
        }
    }

    @Override
    public void pointer(double x, double y) {
        int before = model.hovered();
        model.pointer(x, y);
        if (model.hovered() != before) {
            for (int i = 0; i < hover.length; i++) {
                hover[i].to(i == model.hovered() ? 1 : 0, Motion.HOVER, Motion.Curve.EASE);
            }
        }
    }

    @Override
    public void paint(Graphics2D g) {
        int n = Math.min(hover.length, model.emotes().size());
        float[] h = new float[model.emotes().size()];
        for (int i = 0; i < n; i++) {
            h[i] = (float) hover[i].value();
        }
        EmoteWheelPainter.paint(g, model, fbW / 2f, fbH / 2f, s, h, Math.max(1, Math.round(s)));
    }

    @Override
    public void press(double x, double y) {
        model.click(x, y);
    }

    /** The emote key went up (polled each tick while the wheel shows). */
    public void keyReleased() {
        model.keyReleased();
    }

    /** The emote key pressed again while the wheel shows. */
    public void keyAgain() {
        model.keyPressed();
    }

    @Override
    public void key(int key, boolean ctrl, boolean shift, double x, double y) {
        if (key == dev.ostrel.client.platform.ScreenPort.KEY_ESCAPE) {
            model.close();
        }
    }

    @Override
    public boolean closed() {
        return model != null && model.closed();
    }

    @Override
    public void removed() {
        if (model != null) {
            model.close();
        }
    }
}
