package dev.ostrel.client.modules;

import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.slate.Ink;
import java.util.ArrayList;
import java.util.List;

/** The chunk grid around the camera: strong lines for the current chunk, dim ones for its neighbours. */
public final class ChunkBorders extends Module {
    public static final int STRONG = Ink.alpha(Ink.TEXT_HI, 140 / 255.0);
    public static final int DIM = Ink.alpha(Ink.TEXT_HI, 61 / 255.0);

    /** A line from (x0,y0,z0) to (x1,y1,z1) with its width and colour. */
    public record Line(double x0, double y0, double z0, double x1, double y1, double z1, float width, int argb,
                       boolean onTop) {}

    public ChunkBorders() {
        super("chunkborders", "Chunk Borders", "The chunk grid in the world \u2014 the F3+G lattice, in Ostrel's "
                + "monochrome.");
    }

    @Override
    protected List<ModuleOption> options() {
        return List.of(ModuleOption.choice("scope", "Scope", "current", "current", "3x3"),
                ModuleOption.bool("rings", "Height rings", true), ModuleOption.bool("through", "Through blocks", true));
    }

    public List<Line> lines(double cx, double cy, double cz, int minY, int maxY) {
        return lines(cx, cy, cz, minY, maxY, option("scope").equals("3x3"), boolOption("rings"),
                boolOption("through"));
    }

    public static List<Line> lines(double cx, double cy, double cz, int minY, int maxY, boolean grid, boolean rings,
                                   boolean through) {
        List<Line> out = new ArrayList<>();
        int x0 = Math.floorDiv((int) Math.floor(cx), 16) * 16;
        int z0 = Math.floorDiv((int) Math.floor(cz), 16) * 16;
        int top = maxY + 1;
        for (int dx : new int[] {0, 16}) {
            for (int dz : new int[] {0, 16}) {
                out.add(new Line(x0 + dx, minY, z0 + dz, x0 + dx, top, z0 + dz, 2, STRONG, through));
            }
        }
        int[] offs = {-16, 0, 16, 32};
        if (grid) {
            for (int dx : offs) {
                for (int dz : offs) {
                    boolean corner = (dx == 0 || dx == 16) && (dz == 0 || dz == 16);
                    if (!corner) {
                        out.add(new Line(x0 + dx, minY, z0 + dz, x0 + dx, top, z0 + dz, 1.5f, DIM, through));
                    }
                }
            }
        }
        if (rings) {
            int cy16 = Math.floorDiv((int) Math.floor(cy), 16) * 16;
            int from = Math.max(minY, cy16 - 32);
            int to = Math.min(top, cy16 + 32);
            int start = Math.floorDiv(from + 15, 16) * 16;
            for (int y = start; y <= to; y += 16) {
                if (grid) {
                    for (int o : offs) {
                        out.add(new Line(x0 - 16, y, z0 + o, x0 + 32, y, z0 + o, 1.5f, DIM, through));
                        out.add(new Line(x0 + o, y, z0 - 16, x0 + o, y, z0 + 32, 1.5f, DIM, through));
                    }
                }
                out.add(new Line(x0, y, z0, x0 + 16, y, z0, 2, STRONG, through));
                out.add(new Line(x0 + 16, y, z0, x0 + 16, y, z0 + 16, 2, STRONG, through));
                out.add(new Line(x0 + 16, y, z0 + 16, x0, y, z0 + 16, 2, STRONG, through));
                out.add(new Line(x0, y, z0 + 16, x0, y, z0, 2, STRONG, through));
            }
        }
        return out;
    }
}
