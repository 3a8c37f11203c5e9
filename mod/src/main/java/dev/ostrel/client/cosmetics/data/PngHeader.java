package dev.ostrel.client.cosmetics.data;

/** Reads a PNG's declared size from its header so an oversized image is refused before decoding. */
public final class PngHeader {
    private PngHeader() {}

    private static final int[] SIGNATURE = {137, 80, 78, 71, 13, 10, 26, 10};

    public record Size(int width, int height) {}

    /** A header that is not a usable PNG, or declares a size over the limit. */
    public static final class PngException extends RuntimeException {
        PngException(String message) {
            super(message);
        }
    }

    public static Size size(byte[] bytes) {
        if (bytes == null || bytes.length < 24) {
            throw new PngException("not a PNG: " + (bytes == null || bytes.length == 0 ? "no bytes" : bytes.length + " bytes"));
        }
        for (int i = 0; i < 8; i++) {
            if ((bytes[i] & 0xFF) != SIGNATURE[i]) {
                throw new PngException("not a PNG: bad signature");
            }
        }
        if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') {
            throw new PngException("not a PNG: first chunk is not IHDR");
        }
        int w = int32(bytes, 16);
        int h = int32(bytes, 20);
        if (w <= 0 || h <= 0) {
            throw new PngException("PNG declares " + Integer.toUnsignedString(w) + "x" + Integer.toUnsignedString(h));
        }
        return new Size(w, h);
    }

    public static Size require(byte[] bytes, int maxWidth, int maxHeight, String label) {
        Size s = size(bytes);
        if (s.width() > maxWidth || s.height() > maxHeight) {
            throw new PngException(label + ": " + s.width() + "x" + s.height() + " exceeds " + maxWidth + "x" + maxHeight
                    + " (" + bytes.length + " compressed bytes)");
        }
        return s;
    }

    private static int int32(byte[] b, int o) {
        return (b[o] & 0xFF) << 24 | (b[o + 1] & 0xFF) << 16 | (b[o + 2] & 0xFF) << 8 | (b[o + 3] & 0xFF);
    }
}
