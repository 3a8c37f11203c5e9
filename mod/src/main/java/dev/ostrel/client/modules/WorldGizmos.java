package dev.ostrel.client.modules;

import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.RenderSubmission;

/** Chunk borders and the block overlay, emitted with the game's debug lines every frame. */
public final class WorldGizmos {
    private WorldGizmos() {}

    /** Called at the end of the game's debug-line emission; the game's collector is behind the render port. */
    public static void emit(Object gameGizmos) {
        RenderSubmission.Gizmos g = Platform.get().render().gizmos();
        if (g != null) {
            emit(g);
        }
    }

    public static void emit(RenderSubmission.Gizmos g) {
        ClientState st = Platform.get().state();
        if (!Platform.get().world().hasLevel()) {
            return;
        }
        FeaturesManager.get().byId("chunkborders").ifPresent(m -> {
            double[] cam = st.cameraPosition();
            if (m.enabled() && cam != null && m instanceof ChunkBorders cb) {
                for (ChunkBorders.Line l : cb.lines(cam[0], cam[1], cam[2], st.minY(), st.maxY())) {
                    g.line(l.x0(), l.y0(), l.z0(), l.x1(), l.y1(), l.z1(), l.width(), l.argb(), l.onTop());
                }
            }
        });
        FeaturesManager.get().byId("blockoverlay").filter(Module::enabled).ifPresent(m -> blockOverlay(g, st, m));
    }

    /** The aimed block's outline boxes, grown by 0.004, as cuboids in the chosen colour and style. */
    static void blockOverlay(RenderSubmission.Gizmos g, ClientState st, Module m) {
        int[] block = st.targetBlock();
        if (!st.hasPlayer() || st.spectator() || block == null) {
            return;
        }
        int rgb = Crosshair.colour(m.option("color")) & 0xFFFFFF;
        double opacity = m.floatOption("opacity");
        String style = m.option("style");
        boolean fill = !style.equals("outline");
        boolean outline = !style.equals("fill");
        int fillArgb = fill ? ((int) Math.round(255 * opacity / 100) << 24) | rgb : 0;
        int lineArgb = outline ? (230 << 24) | rgb : 0;
        for (double[] b : st.targetOutline()) {
            g.cuboid(block[0] + b[0] - 0.004, block[1] + b[1] - 0.004, block[2] + b[2] - 0.004,
                    block[0] + b[3] + 0.004, block[1] + b[4] + 0.004, block[2] + b[5] + 0.004, fillArgb, lineArgb,
                    outline ? 2 : 0);
        }
    }
}
