package dev.ostrel.standin.game;

import dev.ostrel.client.platform.RenderSubmission;
import java.util.ArrayList;
import java.util.List;

/** Records what is drawn in a frame instead of drawing it. */
final class RecordingCanvas implements RenderSubmission.Canvas {
    private final List<String> ops = new ArrayList<>();
    private final int width;
    private final int height;

    RecordingCanvas(int width, int height) {
        this.width = width;
        this.height = height;
    }

    List<String> ops() {
        return ops;
    }

    void clear() {
        ops.clear();
    }

    @Override
    public int width() {
        return width;
    }

    @Override
    public int height() {
        return height;
    }

    @Override
    public void blit(String textureId, int x, int y, int w, int h) {
        ops.add("blit " + textureId + " " + x + "," + y + " " + w + "x" + h);
    }

    @Override
    public void fill(int x, int y, int w, int h, int argb) {
        ops.add("fill " + x + "," + y + " " + w + "x" + h + " #" + Integer.toHexString(argb));
    }

    @Override
    public void pushTransform(float tx, float ty, float scale) {
        ops.add("push " + tx + "," + ty + " x" + scale);
    }

    @Override
    public void popTransform() {
        ops.add("pop");
    }

    @Override
    public void text(String text, int x, int y, int argb) {
        ops.add("text " + x + "," + y + " " + text);
    }
}
