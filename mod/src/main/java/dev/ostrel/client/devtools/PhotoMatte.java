package dev.ostrel.client.devtools;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Locale;
import javax.imageio.ImageIO;

/**
 * Cuts the subject out of a hero shot by comparing it with an empty plate shot of the same framing,
 * crops it to the card's aspect and puts it on the studio background.
 */
public final class PhotoMatte {
    static final int NOISE = 5;
    static final double RAMP = 17;
    static final int MIN_MARGIN = 90;
    static final int WANTED_MARGIN = 102;

    private PhotoMatte() {}

    /** What one matte did; {@code rescale} is 1 when the subject fits. */
    public record Result(String summary, double subjectPercent, int cropX, int cropY, int cropWidth, int cropHeight,
            boolean clamped, int left, int right, int top, int bottom, double rescale) {}

    /** Alpha per pixel (row by row): 0 where hero and plate differ by at most 5 in every channel. */
    public static float[] mask(BufferedImage hero, BufferedImage plate) {
        int w = hero.getWidth();
        int h = hero.getHeight();
        float[] alpha = new float[w * h];
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                int a = hero.getRGB(x, y);
                int b = plate.getRGB(x, y);
                int d = Math.max(Math.abs(((a >> 16) & 0xFF) - ((b >> 16) & 0xFF)),
                        Math.max(Math.abs(((a >> 8) & 0xFF) - ((b >> 8) & 0xFF)), Math.abs((a & 0xFF) - (b & 0xFF))));
                alpha[y * w + x] = d <= NOISE ? 0 : (float) Math.min(1, (d - NOISE) / RAMP);
            }
        }
        return alpha;
    }

    public static Result compose(Path hero, Path plate, Path output, int width, int height) throws IOException {
        return compose(hero, plate, output, width, height, null);
    }

    public static Result compose(Path hero, Path plate, Path output, int width, int height, Integer forcedX)
            throws IOException {
        BufferedImage a = read(hero);
        BufferedImage b = read(plate);
        Composed c = compose(a, b, width, height, forcedX);
        write(c.image, output);
        return c.result;
    }

    private static BufferedImage read(Path p) throws IOException {
        BufferedImage img;
        try {
            img = ImageIO.read(p.toFile());
        } catch (IOException e) {
            img = null;
        }
        if (img == null) {
            throw new IOException("unreadable raw frames");
        }
        return img;
    }

    /** Writes the card as an opaque PNG through a temporary file in the same folder. */
    static void write(BufferedImage image, Path output) throws IOException {
        Path dir = output.toAbsolutePath().getParent();
        Files.createDirectories(dir);
        Path tmp = Files.createTempFile(dir, ".matte", ".png");
        try {
            if (!ImageIO.write(image, "png", tmp.toFile())) {
                throw new IOException("no PNG writer");
            }
            Files.move(tmp, output, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(tmp);
        }
    }

    record Composed(BufferedImage image, Result result) {}

    static Composed compose(BufferedImage hero, BufferedImage plate, int width, int height, Integer forcedX)
            throws IOException {
        int w = hero.getWidth();
        int h = hero.getHeight();
        if (plate.getWidth() != w || plate.getHeight() != h) {
            throw new IOException("raw frames differ in size: " + w + "x" + h + " vs " + plate.getWidth() + "x"
                    + plate.getHeight());
        }
        float[] alpha = mask(hero, plate);
        // Subject box from rows and columns with enough covered pixels.
        int[] rowCount = new int[h];
        int[] colCount = new int[w];
        int covered = 0;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                if (alpha[y * w + x] > 0.5f) {
                    rowCount[y]++;
                    colCount[x]++;
                    covered++;
                }
            }
        }
        int need = Math.max(8, w / 50);
        int[] box = bounds(rowCount, colCount, need);
        int bx0 = box[0];
        int bx1 = box[1];
        int by0 = box[2];
        int by1 = box[3];
        double aspect = (double) width / height;
        int cw;
        int ch;
        if ((double) w / h > aspect) {
            ch = h;
            cw = (int) Math.round(h * aspect);
        } else {
            cw = w;
            ch = (int) Math.round(w / aspect);
        }
        double centre = forcedX != null ? forcedX : covered == 0 ? w / 2.0 : (bx0 + bx1 + 1) / 2.0;
        int wantX = (int) Math.round(centre - cw / 2.0);
        int cx = Math.max(0, Math.min(w - cw, wantX));
        boolean clamped = cx != wantX;
        int cy = (h - ch) / 2;

        BufferedImage out = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        double sx = (double) cw / width;
        double sy = (double) ch / height;
        for (int oy = 0; oy < height; oy++) {
            int y0 = (int) Math.floor(oy * sy);
            int y1 = Math.max(y0 + 1, (int) Math.floor((oy + 1) * sy));
            for (int ox = 0; ox < width; ox++) {
                int x0 = (int) Math.floor(ox * sx);
                int x1 = Math.max(x0 + 1, (int) Math.floor((ox + 1) * sx));
                long r = 0;
                long g = 0;
                long bl = 0;
                int n = 0;
                for (int y = y0; y < y1 && y < ch; y++) {
                    for (int x = x0; x < x1 && x < cw; x++) {
                        int px = cx + x;
                        int py = cy + y;
                        int rgb = pixel(hero, plate, alpha[py * w + px], px, py, x, y, cw, ch);
                        r += (rgb >> 16) & 0xFF;
                        g += (rgb >> 8) & 0xFF;
                        bl += rgb & 0xFF;
                        n++;
                    }
                }
                if (n > 0) {
                    out.setRGB(ox, oy, (int) (r / n) << 16 | (int) (g / n) << 8 | (int) (bl / n));
                }
            }
        }
        // Margins of the subject box in output pixels.
        double scale = (double) width / cw;
        int left = (int) Math.round((bx0 - cx) * scale);
        int right = (int) Math.round((cx + cw - (bx1 + 1)) * scale);
        int top = (int) Math.round((by0 - cy) * scale);
        int bottom = (int) Math.round((cy + ch - (by1 + 1)) * scale);
        double percent = 100.0 * countIn(alpha, w, cx, cy, cw, ch) / ((double) cw * ch);
        int tightest = Math.min(Math.min(left, right), Math.min(top, bottom));
        double rescale = 1;
        if (covered > 0 && (tightest < MIN_MARGIN || (clamped && forcedX == null))) {
            rescale = rescale(w, h, cw, ch, bx0, bx1, by0, by1, scale);
        }
        int[] specks = specks(alpha, w, h, bx0, bx1, by0, by1);
        StringBuilder s = new StringBuilder();
        s.append("src ").append(w).append('x').append(h).append(" crop ").append(cw).append('x').append(ch).append('@')
                .append(cx).append(',').append(cy);
        if (clamped) {
            s.append(" (CLAMPED)");
        }
        s.append(" -> ").append(width).append('x').append(height).append(", subject ")
                .append(String.format(Locale.ROOT, "%.1f", percent)).append("%, margins l ").append(left).append(" r ")
                .append(right).append(" t ").append(top).append(" b ").append(bottom);
        if (specks[0] + specks[1] + specks[2] + specks[3] > 0) {
            s.append(" [specks l ").append(specks[0]).append(" r ").append(specks[1]).append(" t ").append(specks[2])
                    .append(" b ").append(specks[3]).append(']');
        }
        if (rescale > 1) {
            s.append(String.format(Locale.ROOT, " NEEDS %.2fx", rescale));
        }
        return new Composed(out, new Result(s.toString(), percent, cx, cy, cw, ch, clamped, left, right, top, bottom,
                rescale));
    }

    /** Bounds from rows and columns with at least {@code need} covered pixels, else the extreme covered pixels. */
    private static int[] bounds(int[] rowCount, int[] colCount, int need) {
        int[] strong = {first(colCount, need), last(colCount, need), first(rowCount, need), last(rowCount, need)};
        if (strong[0] >= 0 && strong[2] >= 0) {
            return strong;
        }
        int[] any = {first(colCount, 1), last(colCount, 1), first(rowCount, 1), last(rowCount, 1)};
        if (any[0] < 0) {
            return new int[] {0, colCount.length - 1, 0, rowCount.length - 1};
        }
        return any;
    }

    private static int first(int[] counts, int need) {
        for (int i = 0; i < counts.length; i++) {
            if (counts[i] >= need) {
                return i;
            }
        }
        return -1;
    }

    private static int last(int[] counts, int need) {
        for (int i = counts.length - 1; i >= 0; i--) {
            if (counts[i] >= need) {
                return i;
            }
        }
        return -1;
    }

    private static int countIn(float[] alpha, int w, int cx, int cy, int cw, int ch) {
        int n = 0;
        for (int y = cy; y < cy + ch; y++) {
            for (int x = cx; x < cx + cw; x++) {
                if (alpha[y * w + x] > 0.5f) {
                    n++;
                }
            }
        }
        return n;
    }

    private static int[] specks(float[] alpha, int w, int h, int bx0, int bx1, int by0, int by1) {
        int[] s = new int[4];
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                if (alpha[y * w + x] <= 0.5f) {
                    continue;
                }
                if (x < bx0) {
                    s[0]++;
                } else if (x > bx1) {
                    s[1]++;
                } else if (y < by0) {
                    s[2]++;
                } else if (y > by1) {
                    s[3]++;
                }
            }
        }
        return s;
    }

    /** The smallest zoom-out (steps of 0.02, at most 1.8) at which the shrunk subject fits with margins of 102. */
    private static double rescale(int w, int h, int cw, int ch, int bx0, int bx1, int by0, int by1, double scale) {
        double mx = w / 2.0;
        double my = h / 2.0;
        for (int step = 0; step <= 40; step++) {
            double z = 1 + step * 0.02;
            double x0 = mx + (bx0 - mx) / z;
            double x1 = mx + (bx1 + 1 - mx) / z;
            double y0 = my + (by0 - my) / z;
            double y1 = my + (by1 + 1 - my) / z;
            double cx = (x0 + x1) / 2 - cw / 2.0;
            double cy = (h - ch) / 2.0;
            if (cx < 0 || cx > w - cw) {
                continue;
            }
            double l = (x0 - cx) * scale;
            double r = (cx + cw - x1) * scale;
            double t = (y0 - cy) * scale;
            double b = (cy + ch - y1) * scale;
            if (Math.min(Math.min(l, r), Math.min(t, b)) >= WANTED_MARGIN) {
                return z;
            }
        }
        return 1.8;
    }

    /** Studio background at a crop pixel; hero over it where the mask says the subject is. */
    private static int pixel(BufferedImage hero, BufferedImage plate, float alpha, int px, int py, int x, int y, int cw,
            int ch) {
        double dx = (x + 0.5 - 0.5 * cw) / (0.5 * cw);
        double dy = (y + 0.5 - 0.44 * ch) / (0.44 * ch);
        double t = Math.max(0, Math.min(1, 1 - Math.sqrt(dx * dx + dy * dy)));
        double s = t * t * (3 - 2 * t);
        double[] bg = {18 + 18 * s, 18 + 18 * s, 18 + 24 * s};
        if (alpha <= 0) {
            return (int) Math.round(bg[0]) << 16 | (int) Math.round(bg[1]) << 8 | (int) Math.round(bg[2]);
        }
        int a = hero.getRGB(px, py);
        int b = plate.getRGB(px, py);
        int out = 0;
        for (int c = 0; c < 3; c++) {
            int shift = 16 - 8 * c;
            double v = ((a >> shift) & 0xFF) + (1 - alpha) * (bg[c] - ((b >> shift) & 0xFF));
            out |= (int) Math.max(0, Math.min(255, Math.round(v))) << shift;
        }
        return out;
    }
}
