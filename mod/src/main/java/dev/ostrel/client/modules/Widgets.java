package dev.ostrel.client.modules;

import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.FrameStats;
import dev.ostrel.client.features.HudAnchor;
import dev.ostrel.client.features.HudText;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.features.ServerRules;
import dev.ostrel.client.perf.OstrelAdaptive;
import dev.ostrel.client.perf.ShadowGovernor;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.slate.Ink;
import java.awt.BasicStroke;
import java.awt.Graphics2D;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Path2D;
import java.time.Instant;
import java.time.LocalDateTime;
import java.time.ZoneId;
import java.time.format.DateTimeFormatter;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.function.LongSupplier;

/** The HUD widget catalogue. Values come from the client's state through its port. */
public final class Widgets {
    private Widgets() {}

    static ClientState st() {
        return Platform.get().state();
    }

    static float lw(String t) {
        return HudText.LABEL.width(t);
    }

    static float vw(String t) {
        return HudText.VALUE.width(t);
    }

    static float dw(String t) {
        return HudText.DETAIL.width(t);
    }

    /** Wall-clock milliseconds; replaceable for tests. */
    static volatile LongSupplier wallMillis = () -> Platform.get().clock().currentTimeMillis();
    static volatile ZoneId zone = ZoneId.systemDefault();

    // --- shared world readings ---

    static final String[] POINTS = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

    static double bearing(float yaw) {
        double b = (yaw + 180) % 360;
        return b < 0 ? b + 360 : b;
    }

    static String point(double bearing) {
        return POINTS[(int) Math.round(bearing / 45) & 7];
    }

    static int degrees(double bearing) {
        return (int) (Math.round(bearing) % 360);
    }

    static long dayNumber(long ticks) {
        return Math.floorDiv(ticks, 24_000);
    }

    /** "%02d:%02d" of the world time; tick 0 is 06:00. */
    static String timeOfDay(long ticks) {
        long minutes = (Math.floorMod(ticks, 24_000L) * 1440 / 24_000 + 360) % 1440;
        return String.format(Locale.ROOT, "%02d:%02d", minutes / 60, minutes % 60);
    }

    static String biomeName(String path) {
        if (path == null || path.isEmpty()) {
            return "";
        }
        StringBuilder sb = new StringBuilder();
        boolean up = true;
        for (char c : path.replace('_', ' ').toCharArray()) {
            sb.append(up ? Character.toUpperCase(c) : c);
            up = c == ' ';
        }
        return sb.toString();
    }

    /** The template of a number: "444" below 1,000, "4444" below 10,000, else "44444". */
    static String template3(long v) {
        return v < 1000 ? "444" : v < 10_000 ? "4444" : "44444";
    }

    // --- frame rate ---

    public static final class Fps extends RowWidget {
        private final List<String[]> columns = new ArrayList<>();
        private String fpsTemplate = "444";

        public Fps() {
            super("fps", "FPS", "How smoothly the game runs \u2014 including the dips, not just the average.");
            valueColumn = 38;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("lows", "1% lows", true),
                    ModuleOption.bool("frametime", "Frametime (ms)", false),
                    ModuleOption.bool("terrain", "Terrain (Spike 0)", false));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_LEFT;
        }

        private long low() {
            double l = FrameStats.onePercentLowFps();
            return l < 0 ? -1 : Math.round(l);
        }

        private int shadowPercent() {
            return (int) Math.round(ShadowGovernor.cullScale() * 100);
        }

        @Override
        protected long inputs() {
            int fps = st().fps();
            boolean lows = boolOption("lows");
            long k = fps;
            k = mix(k, lows ? low() + 2 : 0);
            k = mix(k, boolOption("frametime") ? 1 : 0);
            k = mix(k, shadowPercent());
            k = mix(k, Math.max(0, Math.min(7, OstrelAdaptive.rung())));
            return k;
        }

        @Override
        protected void rebuild() {
            int fps = st().fps();
            label = "fps";
            value = Integer.toString(fps);
            fpsTemplate = template3(fps);
            columns.clear();
            if (boolOption("lows")) {
                long l = low();
                columns.add(new String[] {"1%", l < 0 ? "\u2014" : Long.toString(l), l < 0 ? "444" : template3(l)});
            }
            if (boolOption("frametime")) {
                columns.add(new String[] {"ms", fps == 0 ? "\u2014" : String.format(Locale.ROOT, "%.1f", 1000.0 / fps),
                    fps >= 1 && fps <= 22 ? "444.4" : "44.4"});
            }
            int sh = shadowPercent();
            if (sh < 100) {
                columns.add(new String[] {"sh", sh + "%", "44%"});
            }
            int rung = OstrelAdaptive.rung();
            if (rung > 0) {
                columns.add(new String[] {"ad", Integer.toString(rung), "44"});
            }
            float cursor = 38 + vw(fpsTemplate) + 10;
            for (String[] c : columns) {
                cursor += lw(c[0]) + 6 + vw(c[2]) + 10;
            }
            width = Math.max(76, cursor - 10 + 12);
            valueReserve = width - 38 - vw(fpsTemplate) - 12;
        }

        /** The shown columns: label, value, template (tests). */
        public List<String[]> columns() {
            sync();
            return List.copyOf(columns);
        }

        @Override
        protected void paintMore(Graphics2D g, float w, float h, float s) {
            float cursor = 38 + vw(fpsTemplate) + 10;
            for (String[] c : columns) {
                HudText.LABEL.draw(g, c[0], cursor * s, rowY() * s, s, 0);
                float vx = cursor + lw(c[0]) + 6;
                HudText.VALUE.draw(g, c[1], vx * s, rowY() * s, s, Math.max(1, (width - 12 - vx) * s));
                cursor = vx + vw(c[2]) + 10;
            }
        }
    }

    // --- ping ---

    public static final class Ping extends RowWidget {
        private final int[] ring = new int[40];
        private int samples;
        private int next;
        private long lastSample = Long.MIN_VALUE;
        private int ping = -1;
        private float tail;

        public Ping() {
            super("ping", "Ping", "How fast the server answers you \u2014 lower means less delay.");
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("sparkline", "Sparkline", true),
                    ModuleOption.bool("tps", "Tick estimate", false));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_RIGHT;
        }

        @Override
        public boolean visible() {
            return st().connected() && ping >= 0;
        }

        @Override
        public void tick() {
            ClientState s = st();
            if (!s.connected() || !s.hasPlayer()) {
                ping = -1;
                samples = 0;
                next = 0;
                lastSample = Long.MIN_VALUE;
                TpsTracker.reset();
                return;
            }
            int p = s.ping();
            ping = p < 0 ? -1 : Math.max(0, p);
            long now = wallMillis.getAsLong();
            if (ping >= 0 && (lastSample == Long.MIN_VALUE || now - lastSample >= 1000)) {
                lastSample = now;
                ring[next] = ping;
                next = (next + 1) % ring.length;
                samples = Math.min(ring.length, samples + 1);
            }
        }

        public int samples() {
            return samples;
        }

        @Override
        protected long inputs() {
            double tps = TpsTracker.tps();
            return mix(mix(mix(ping, next + 64L * samples), Math.round(tps * 10)), optionBits("sparkline", "tps"));
        }

        @Override
        protected void rebuild() {
            label = "ping";
            value = ping < 0 ? "\u2014" : ping + " ms";
            tail = Math.max(86, 44 + vw(ping < 1000 ? "444 ms" : "44444 ms") + 10);
            float w = tail;
            if (boolOption("sparkline")) {
                w += 64;
            }
            if (boolOption("tps")) {
                w += 36 + vw("44.4") + 12;
            }
            width = w + 2;
            valueReserve = width - tail + 10 - 12;
        }

        /** The sparkline's scale in ms: the larger of 60 and the largest sample. */
        public int sparkScale() {
            int max = 0;
            for (int i = 0; i < samples; i++) {
                max = Math.max(max, ring[i]);
            }
            return Math.max(60, max);
        }

        public boolean drawsSparkline() {
            return boolOption("sparkline") && samples >= 2;
        }

        @Override
        protected void paintMore(Graphics2D g, float w, float h, float s) {
            float cursor = tail;
            if (boolOption("sparkline")) {
                if (samples >= 2) {
                    float top = 8, bottom = height - 8;
                    int scale = sparkScale();
                    Path2D.Float p = new Path2D.Float();
                    int oldest = samples < ring.length ? 0 : next;
                    for (int i = 0; i < samples; i++) {
                        int v = ring[(oldest + i) % ring.length];
                        float x = cursor + 56f * i / 39;
                        float y = bottom - (bottom - top) * Math.min(1f, v / (float) scale);
                        if (i == 0) {
                            p.moveTo(x * s, y * s);
                        } else {
                            p.lineTo(x * s, y * s);
                        }
                    }
                    g.setStroke(new BasicStroke(Math.max(1, s)));
                    g.setColor(new java.awt.Color(Ink.TEXT_MID, true));
                    g.draw(p);
                }
                cursor += 64;
            }
            if (boolOption("tps")) {
                double t = TpsTracker.tps();
                HudText.LABEL.draw(g, "tick", cursor * s, rowY() * s, s, 0);
                HudText.VALUE.draw(g, t < 0 ? "\u2014" : String.format(Locale.ROOT, "%.1f", t), (cursor + 36) * s,
                        rowY() * s, s, 0);
            }
        }
    }

    // --- coordinates ---

    public static final class Coords extends RowWidget {
        private String facing = "?";
        private String biome = "";

        public Coords() {
            super("coords", "Coordinates", "Where you are and which way you're facing.");
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("biome", "Biome", false));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.BOTTOM_LEFT;
        }

        static String facing(float yaw) {
            int q = (int) Math.floor(yaw / 90.0 + 0.5) & 3;
            return new String[] {"S", "W", "N", "E"}[q];
        }

        @Override
        protected long inputs() {
            ClientState s = st();
            long k = (long) Math.floor(s.x());
            k = mix(k, (long) Math.floor(s.y()));
            k = mix(k, (long) Math.floor(s.z()));
            k = mix(k, (int) Math.floor(s.yaw() / 90.0 + 0.5) & 3);
            k = mix(k, boolOption("biome") ? s.biome().hashCode() + 1 : 0);
            return k;
        }

        @Override
        protected void rebuild() {
            ClientState s = st();
            label = "xyz";
            value = String.format(Locale.ROOT, "%d  %d  %d", (long) Math.floor(s.x()), (long) Math.floor(s.y()),
                    (long) Math.floor(s.z()));
            facing = s.hasPlayer() ? facing(s.yaw()) : "?";
            float w = Math.max(208, 44 + vw(value) + 10 + lw(facing) + 12);
            boolean withBiome = boolOption("biome");
            biome = withBiome ? biomeName(s.biome()) : "";
            height = withBiome ? 50 : 34;
            if (withBiome) {
                w = Math.max(w, Math.max(236, 44 + Math.min(150, HudText.SUB.width(biome)) + 12));
            }
            width = w;
            valueReserve = lw(facing) + 10;
        }

        public String facingLetter() {
            sync();
            return facing;
        }

        @Override
        protected void paintMore(Graphics2D g, float w, float h, float s) {
            HudText.LABEL.drawRight(g, facing, (width - 12) * s, rowY() * s, s);
            if (height == 50) {
                HudText.SUB.draw(g, biome, 44 * s, 37 * s, s, (width - 56) * s);
            }
        }
    }

    // --- clicks ---

    public static final class Cps extends RowWidget {
        public Cps() {
            super("cps", "CPS", "How many times per second you're clicking.");
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.BOTTOM_CENTER;
        }

        @Override
        public float defaultOffsetX() {
            return 0;
        }

        @Override
        public float defaultOffsetY() {
            int g = Math.max(1, st().guiScale());
            var w = Platform.get().window();
            float f = dev.ostrel.client.slate.UiScale.hud(Math.max(1, w.framebufferWidth()),
                    Math.max(1, w.framebufferHeight()), g);
            return 29f * g / f + 10;
        }

        @Override
        protected long inputs() {
            return mix(InputTracker.leftCps(), InputTracker.rightCps());
        }

        @Override
        protected void rebuild() {
            int l = InputTracker.leftCps();
            int r = InputTracker.rightCps();
            label = "cps";
            value = l + "  \u00b7  " + r;
            String t = l < 100 && r < 100 ? "44  \u00b7  44" : "4444  \u00b7  4444";
            width = Math.max(118, 44 + vw(t) + 12);
        }
    }

    // --- session time ---

    public static final class Session extends RowWidget {
        private final long startMillis = wallMillis.getAsLong();
        private String clock = "";

        public Session() {
            super("session", "Session", "How long you've been playing today.");
            valueColumn = 68;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("clock", "Wall clock", true));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.BOTTOM_RIGHT;
        }

        @Override
        protected long inputs() {
            long now = wallMillis.getAsLong();
            return mix(mix((now - startMillis) / 60_000, now / 60_000), boolOption("clock") ? 1 : 0);
        }

        static String elapsed(long minutes) {
            return minutes < 60 ? minutes + "m" : String.format(Locale.ROOT, "%dh %02dm", minutes / 60, minutes % 60);
        }

        @Override
        protected void rebuild() {
            long now = wallMillis.getAsLong();
            label = "session";
            value = elapsed((now - startMillis) / 60_000);
            boolean withClock = boolOption("clock");
            clock = withClock ? LocalDateTime.ofInstant(Instant.ofEpochMilli(now), zone)
                    .format(DateTimeFormatter.ofPattern("HH:mm", Locale.ROOT)) : "";
            float w = 68 + vw(value) + 12 + (withClock ? 12 + vw("44:44") : 0);
            width = Math.max(withClock ? 170 : 108, w);
            valueReserve = withClock ? 12 + vw("44:44") : 0;
        }

        @Override
        protected void paintMore(Graphics2D g, float w, float h, float s) {
            if (!clock.isEmpty()) {
                HudText.VALUE.drawRight(g, clock, (width - 12) * s, rowY() * s, s);
            }
        }
    }

    // --- compass ---

    public static final class Direction extends RowWidget {
        public Direction() {
            super("direction", "Direction", "Which way you're facing, as a compass bearing.");
            valueColumn = 64;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("degrees", "Degrees", true), ModuleOption.bool("target", "Target", false));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_RIGHT;
        }

        @Override
        public float defaultOffsetY() {
            return 60;
        }

        private String at = "";

        @Override
        protected long inputs() {
            double b = bearing(st().yaw());
            long k = mix(degrees(b), optionBits("degrees", "target"));
            return boolOption("target") ? mix(k, java.util.Arrays.hashCode(st().targetBlock()) + 1) : k;
        }

        @Override
        protected void rebuild() {
            double b = bearing(st().yaw());
            boolean deg = boolOption("degrees");
            label = "facing";
            value = deg ? point(b) + "  " + degrees(b) + "\u00b0" : point(b);
            float w = Math.max(deg ? 128 : 86, 64 + vw(value) + 12);
            if (boolOption("target")) {
                int[] t = st().targetBlock();
                at = t == null ? "\u2014" : String.format(Locale.ROOT, "%d  %d  %d", t[0], t[1], t[2]);
                height = 50;
                w = Math.max(w, Math.max(168, 64 + dw(at) + 12));
            } else {
                at = "";
                height = 34;
            }
            width = w;
        }

        public String aimedAt() {
            sync();
            return at;
        }

        @Override
        protected void paintMore(Graphics2D g, float w, float h, float s) {
            if (!at.isEmpty()) {
                HudText.LABEL.draw(g, "at", 12 * s, 37 * s, s, 0);
                HudText.DETAIL.draw(g, at, 64 * s, 37 * s, s, (width - 76) * s);
            }
        }
    }

    // --- clock ---

    public static final class Clock extends RowWidget {
        private String second = "";

        public Clock() {
            super("clock", "Clock", "The time of day, so a fullscreen session doesn't lose the evening.");
            valueColumn = 48;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.choice("format", "Format", "24h", "24h", "12h"),
                    ModuleOption.bool("seconds", "Seconds", true), ModuleOption.bool("ingame", "In-game", false));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_RIGHT;
        }

        @Override
        public float defaultOffsetY() {
            return 120;
        }

        @Override
        protected long inputs() {
            long now = wallMillis.getAsLong();
            boolean sec = boolOption("seconds");
            long k = sec ? now / 1000 : now / 60_000;
            k = mix(k, boolOption("ingame") ? Math.floorDiv(st().dayTime(), 16) + 1 : 0);
            return mix(k, optionBits("format", "seconds", "ingame"));
        }

        String pattern() {
            boolean twelve = option("format").equals("12h");
            boolean sec = boolOption("seconds");
            return twelve ? (sec ? "h:mm:ss a" : "h:mm a") : (sec ? "HH:mm:ss" : "HH:mm");
        }

        @Override
        protected void rebuild() {
            long now = wallMillis.getAsLong();
            boolean twelve = option("format").equals("12h");
            boolean sec = boolOption("seconds");
            label = "time";
            value = LocalDateTime.ofInstant(Instant.ofEpochMilli(now), zone)
                    .format(DateTimeFormatter.ofPattern(pattern(), Locale.ROOT));
            String t = twelve ? (sec ? "44:44:44 AM" : "44:44 AM") : (sec ? "44:44:44" : "44:44");
            float w = Math.max((sec ? 132 : 108) + (twelve ? 24 : 0), 48 + vw(t) + 12);
            if (boolOption("ingame")) {
                long ticks = st().dayTime();
                second = "Day " + dayNumber(ticks) + "  \u00b7  " + timeOfDay(ticks);
                height = 50;
                w = Math.max(w, Math.max(150, 48 + dw(second) + 12));
            } else {
                second = "";
                height = 34;
            }
            width = w;
        }

        public String secondRow() {
            sync();
            return second;
        }

        public String shown() {
            sync();
            return value;
        }

        @Override
        protected void paintMore(Graphics2D g, float w, float h, float s) {
            if (!second.isEmpty()) {
                HudText.DETAIL.draw(g, second, 48 * s, 37 * s, s, (width - 60) * s);
            }
        }
    }

    // --- day counter ---

    public static final class DayCounter extends RowWidget {
        public DayCounter() {
            super("daycounter", "Day Counter", "How many days the world has seen \u2014 the survival-streak number.");
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("dayone", "Count from day 1", true),
                    ModuleOption.bool("grouping", "Thousands separator", true),
                    ModuleOption.choice("label", "Label", "day", "day", "days", "none"));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_LEFT;
        }

        @Override
        public float defaultOffsetY() {
            return 60;
        }

        @Override
        protected long inputs() {
            return mix(dayNumber(st().dayTime()), optionBits("dayone", "grouping", "label"));
        }

        @Override
        protected void rebuild() {
            long day = dayNumber(st().dayTime()) + (boolOption("dayone") ? 1 : 0);
            String l = option("label");
            label = l.equals("none") ? "" : l;
            valueColumn = label.isEmpty() ? 12 : 44;
            value = boolOption("grouping") ? String.format(Locale.US, "%,d", day) : Long.toString(day);
            width = Math.max(96, valueColumn + vw(value) + 12);
        }

        public String shown() {
            sync();
            return value;
        }
    }

    // --- stopwatch ---

    public static final class Stopwatch extends RowWidget implements FeaturesManager.KeyedModule {
        private long accumulated;
        private long mark;
        private boolean running;
        static volatile LongSupplier nanos = () -> Platform.get().clock().nanoTime();

        public Stopwatch() {
            super("stopwatch", "Stopwatch", "Time a run with a key (J to start/pause; bind a reset key in Controls).");
            valueColumn = 48;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.choice("precision", "Precision", "tenths", "seconds", "tenths", "hundredths"));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.CENTER_LEFT;
        }

        @Override
        public float defaultOffsetY() {
            return 0;
        }

        private long now() {
            return nanos.getAsLong() / 1_000_000;
        }

        @Override
        public void keyPressed(String key) {
            if (key.equals("key.ostrel.stopwatch.reset")) {
                onResetKey();
            } else {
                onToggleKey();
            }
        }

        public synchronized void onToggleKey() {
            if (!enabled()) {
                return;
            }
            if (running) {
                accumulated += now() - mark;
                running = false;
            } else {
                mark = now();
                running = true;
            }
        }

        public synchronized void onResetKey() {
            if (!enabled()) {
                return;
            }
            accumulated = 0;
            mark = now();
        }

        @Override
        public synchronized void onToggled(boolean on) {
            if (!on) {
                running = false;
                accumulated = 0;
            }
        }

        public synchronized long elapsedMillis() {
            return accumulated + (running ? now() - mark : 0);
        }

        public boolean running() {
            return running;
        }

        long step() {
            return switch (option("precision")) {
                case "seconds" -> 1000;
                case "hundredths" -> 10;
                default -> 100;
            };
        }

        static String format(long ms, long step) {
            long t = ms / step * step;
            long h = t / 3_600_000;
            long m = t / 60_000 % 60;
            long sec = t / 1000 % 60;
            String base = h > 0 ? String.format(Locale.ROOT, "%d:%02d:%02d", h, m, sec)
                    : String.format(Locale.ROOT, "%02d:%02d", m, sec);
            if (step == 100) {
                return base + "." + (t % 1000 / 100);
            }
            if (step == 10) {
                return base + String.format(Locale.ROOT, ".%02d", t % 1000 / 10);
            }
            return base;
        }

        @Override
        protected long inputs() {
            long step = step();
            return mix(mix(elapsedMillis() / step, running ? 1 : 0), step);
        }

        @Override
        protected void rebuild() {
            long step = step();
            long ms = elapsedMillis();
            label = running ? "run" : "stop";
            value = format(ms, step);
            boolean hour = ms / step * step >= 3_600_000;
            String t = (hour ? "4:44:44" : "44:44") + (step == 100 ? ".4" : step == 10 ? ".44" : "");
            float w = (step == 1000 ? 126 : 150) + (step == 10 ? 12 : 0) + (hour ? 26 : 0);
            width = Math.max(w, 48 + vw(t) + 12);
        }
    }

    // --- memory ---

    public static final class Memory extends RowWidget {
        private long lastSample = Long.MIN_VALUE;
        private long used;
        private long max = 1;
        private int percent;
        private float tail;
        static final double GIB = 1_073_741_824.0;

        public Memory() {
            super("memory", "Memory", "How much of the heap the game is using right now.");
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("percent", "Percent", true), ModuleOption.bool("bar", "Bar", false));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_RIGHT;
        }

        @Override
        public float defaultOffsetY() {
            return 182;
        }

        private void sample() {
            long now = wallMillis.getAsLong();
            if (lastSample != Long.MIN_VALUE && now - lastSample < 1000) {
                return;
            }
            lastSample = now;
            Runtime rt = Runtime.getRuntime();
            max = Math.max(1, rt.maxMemory());
            used = rt.totalMemory() - rt.freeMemory();
            percent = (int) (used * 100 / max);
        }

        @Override
        protected long inputs() {
            sample();
            return mix(mix(Math.round(used / GIB * 10), Math.round(max / GIB * 10)), percent)
                    ^ optionBits("percent", "bar");
        }

        @Override
        protected void rebuild() {
            label = "mem";
            value = String.format(Locale.ROOT, "%.1f / %.1f GiB", used / GIB, max / GIB);
            tail = Math.max(148, 44 + vw(value) + 10);
            float w = tail;
            if (boolOption("percent")) {
                w += Math.max(40, vw("100%") + 10);
            }
            if (boolOption("bar")) {
                w += 52;
            }
            width = Math.max(44 + vw(value) + 12, w + 2);
        }

        @Override
        protected void paintMore(Graphics2D g, float w, float h, float s) {
            float cursor = tail;
            if (boolOption("percent")) {
                HudText.VALUE.draw(g, percent + "%", cursor * s, rowY() * s, s, 0);
                cursor += Math.max(40, vw("100%") + 10);
            }
            if (boolOption("bar")) {
                float y = rowY() - 1.5f;
                Ink.fillRound(g, cursor * s, y * s, 44 * s, 3 * s, 1.5 * s, Ink.WELL);
                double fill = Math.max(0.02, Math.min(1, percent / 100.0));
                Ink.fillRound(g, cursor * s, y * s, 44 * s * fill, 3 * s, 1.5 * s, percent >= 90 ? Ink.DANGER : Ink.TRACK);
            }
        }
    }

    // --- server address ---

    public static final class ServerAddress extends RowWidget {
        public ServerAddress() {
            super("serveraddress", "Server Address", "The server you're connected to \u2014 hideable for streams.");
            valueColumn = 64;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("hide", "Hide", false), ModuleOption.bool("name", "Name", false));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_LEFT;
        }

        @Override
        public float defaultOffsetY() {
            return 176;
        }

        @Override
        protected long inputs() {
            ClientState s = st();
            ClientState.Server srv = s.server();
            long k = srv == null ? 0 : mix(String.valueOf(srv.address()).hashCode(), String.valueOf(srv.name()).hashCode())
                    + (srv.realm() ? 1 : 0);
            return mix(mix(k, s.singleplayer() ? 1 : 0), optionBits("hide", "name"));
        }

        static String shown(ClientState s, boolean hide, boolean name) {
            if (s.singleplayer()) {
                return "Singleplayer";
            }
            ClientState.Server srv = s.server();
            if (srv == null) {
                return "\u2014";
            }
            if (srv.realm()) {
                return "Realm";
            }
            if (hide) {
                return "\u2022 \u2022 \u2022";
            }
            if (name && srv.name() != null && !srv.name().isBlank()) {
                return srv.name();
            }
            return srv.address() == null || srv.address().isBlank() ? "\u2014" : srv.address();
        }

        @Override
        protected void rebuild() {
            label = "server";
            value = shown(st(), boolOption("hide"), boolOption("name"));
            width = Math.max(122, 64 + Math.min(220, vw(value)) + 12);
        }

        public String shownValue() {
            sync();
            return value;
        }
    }

    // --- saturation ---

    public static final class Saturation extends RowWidget {
        private float meterX;

        public Saturation() {
            super("saturation", "Saturation", "The hidden half of your hunger bar.");
            valueColumn = 46;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.choice("units", "Units", "points", "points", "shanks"),
                    ModuleOption.bool("meter", "Meter", false));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_RIGHT;
        }

        @Override
        public float defaultOffsetY() {
            return 218;
        }

        @Override
        public boolean visible() {
            return st().hasPlayer();
        }

        @Override
        protected long inputs() {
            return mix(Math.round(st().saturation() * 10), optionBits("units", "meter"));
        }

        @Override
        protected void rebuild() {
            double sat = Math.round(st().saturation() * 10) / 10.0;
            label = "sat";
            value = String.format(Locale.ROOT, "%.1f", option("units").equals("shanks") ? sat / 2 : sat);
            meterX = Math.max(128, 46 + vw(value) + 12);
            width = boolOption("meter") ? Math.max(186, meterX + 46 + 12) : Math.max(130, 46 + vw(value) + 12);
        }

        @Override
        protected void paintMore(Graphics2D g, float w, float h, float s) {
            if (boolOption("meter")) {
                float y = rowY() - 1.5f;
                Ink.fillRound(g, meterX * s, y * s, 46 * s, 3 * s, 1.5 * s, Ink.WELL);
                double sat = st().saturation();
                if (sat > 0) {
                    double fill = Math.max(0.04, Math.max(0, Math.min(1, sat / 20)));
                    Ink.fillRound(g, meterX * s, y * s, 46 * s * fill, 3 * s, 1.5 * s, Ink.TRACK);
                }
            }
        }
    }

    // --- fall distance ---

    public static final class Mlg extends RowWidget {
        private boolean armed;
        private double distance = Double.NaN;
        private double fallen;
        private long tickSeen = Long.MIN_VALUE;

        public Mlg() {
            super("mlgcobweb", "MLG", "How far the ground is while you fall \u2014 display only.");
            valueColumn = 46;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.slider("threshold", "From height", 5, 3, 30, 1, " blocks"),
                    ModuleOption.bool("fallen", "Fallen distance", false),
                    ModuleOption.choice("flagged", "On flagged servers", "off", "off", "keep"));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.CENTER;
        }

        @Override
        public float defaultOffsetY() {
            return 62;
        }

        @Override
        public float defaultScale() {
            return 1.3f;
        }

        @Override
        public boolean transientWidget() {
            return true;
        }

        @Override
        public boolean visible() {
            return armed;
        }

        @Override
        public void tick() {
            ClientState s = st();
            if (s.playerTicks() == tickSeen) {
                return;
            }
            tickSeen = s.playerTicks();
            armed = s.hasPlayer() && !s.onGround() && !s.spectator() && !s.flying()
                    && s.fallDistance() >= floatOption("threshold");
            fallen = s.fallDistance();
            if (armed) {
                double to = Math.max(s.minY(), s.y() - 320);
                double hit = s.groundBelow(s.x(), s.y(), s.z(), to);
                distance = Double.isNaN(hit) ? Double.NaN : Math.max(0, s.y() - hit);
            } else {
                distance = Double.NaN;
            }
        }

        public double distance() {
            return distance;
        }

        public boolean armed() {
            return armed;
        }

        @Override
        protected long inputs() {
            return mix(mix(armed ? 1 : 0, Double.isNaN(distance) ? -1 : Math.round(distance * 10)),
                    mix((long) fallen, optionBits("fallen")));
        }

        @Override
        protected void rebuild() {
            label = "mlg";
            value = Double.isNaN(distance) ? "\u2014" : String.format(Locale.ROOT, "%.1f", distance);
            width = Math.max(118, 46 + vw(value) + 12);
            if (boolOption("fallen")) {
                float col = Math.max(112, 46 + vw(value) + 10);
                width = Math.max(172, col + lw("fell") + 6 + dw(String.format(Locale.ROOT, "%.0f", fallen)) + 12);
            }
        }

        @Override
        protected void paintMore(Graphics2D g, float w, float h, float s) {
            if (boolOption("fallen")) {
                float col = Math.max(112, 46 + vw(value) + 10);
                HudText.LABEL.draw(g, "fell", col * s, rowY() * s, s, 0);
                HudText.DETAIL.draw(g, String.format(Locale.ROOT, "%.0f", fallen), (col + lw("fell") + 6) * s,
                        rowY() * s, s, 0);
            }
        }
    }

    // --- effects ---

    public static final class Effects extends RowWidget {
        private List<ClientState.Effect> rows = List.of();

        public Effects() {
            super("effects", "Effects", "Your active potion effects and how long they last.");
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_RIGHT;
        }

        @Override
        public float defaultOffsetY() {
            return 60;
        }

        @Override
        public float defaultScale() {
            return 1;
        }

        @Override
        public boolean transientWidget() {
            return true;
        }

        @Override
        public boolean visible() {
            return !st().effects().isEmpty();
        }

        static String timer(ClientState.Effect e) {
            if (e.infinite()) {
                return "\u221e";
            }
            int secs = e.durationTicks() / 20;
            return String.format(Locale.ROOT, "%d:%02d", secs / 60, secs % 60);
        }

        static String name(ClientState.Effect e) {
            return e.amplifier() > 0 ? e.name() + " " + (e.amplifier() + 1) : e.name();
        }

        @Override
        protected long inputs() {
            long k = st().playerTicks();
            return mix(k / 20, st().effects().size());
        }

        @Override
        protected void rebuild() {
            List<ClientState.Effect> list = new ArrayList<>(st().effects());
            list.sort((a, b) -> {
                long da = a.infinite() ? Long.MAX_VALUE : a.durationTicks();
                long db = b.infinite() ? Long.MAX_VALUE : b.durationTicks();
                return Long.compare(db, da);
            });
            rows = list;
            height = 16 + 26 * list.size();
            float widest = 0;
            for (ClientState.Effect e : list) {
                float nw = Math.min(190, HudText.font(0, 12, 0) == null ? 0
                        : dev.ostrel.client.slate.Typeface.width(null, HudText.font(0, 12, 0), name(e)));
                float tw = dev.ostrel.client.slate.Typeface.width(null, HudText.font(2, 12, 0.01f), timer(e));
                widest = Math.max(widest, nw + 10 + tw);
            }
            width = Math.max(168, 32 + widest + 8);
        }

        public List<ClientState.Effect> rows() {
            sync();
            return rows;
        }

        @Override
        public void paint(Graphics2D g, float w, float h, float s) {
            HudText.plate(g, w, h, s);
            for (int i = 0; i < rows.size(); i++) {
                ClientState.Effect e = rows.get(i);
                float top = 8 + 26 * i;
                Ink.fillRound(g, 8 * s, (top + 4) * s, 18 * s, 18 * s, 5 * s, Ink.WELL);
                var nf = HudText.font(0, 12 * s, 0);
                dev.ostrel.client.slate.Typeface.drawCentered(g, nf, name(e), 32 * s, (top + 13) * s, Ink.TEXT_HI,
                        false);
                var tf = HudText.font(2, 12 * s, 0.01f);
                String t = timer(e);
                float tw = dev.ostrel.client.slate.Typeface.width(g, tf, t);
                int colour = !e.infinite() && e.durationTicks() < 200 ? Ink.TEXT_HI : Ink.TEXT_LOW;
                dev.ostrel.client.slate.Typeface.drawCentered(g, tf, t, (width - 8) * s - tw, (top + 13) * s, colour,
                        false);
            }
        }
    }

    // --- toggle sprint ---

    public static final class Sprint extends RowWidget {
        private boolean holding;

        public Sprint() {
            super("sprint", "Toggle Sprint", "Sprint without holding the key down. Some servers count auto-sprint as "
                    + "automation \u2014 pick what happens there.");
            height = 26;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("hud", "Show status", true),
                    ModuleOption.choice("flagged", "On flagged servers", "off", "off", "keep"));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.BOTTOM_LEFT;
        }

        @Override
        public float defaultOffsetY() {
            return 60;
        }

        @Override
        public float defaultScale() {
            return 1;
        }

        @Override
        public boolean visible() {
            return boolOption("hud") && st().hasPlayer();
        }

        @Override
        public void tick() {
            ClientState s = st();
            if (ServerRules.sprintSuppressed()) {
                release(s);
                return;
            }
            if (enabled() && s.hasPlayer() && s.mouseCaptured()) {
                s.setSprintKey(true);
                holding = true;
            }
        }

        private void release(ClientState s) {
            if (holding) {
                s.setSprintKey(false);
                holding = false;
            }
        }

        @Override
        public void onToggled(boolean on) {
            if (!on) {
                release(st());
            }
        }

        @Override
        protected long inputs() {
            return st().sprinting() ? 1 : 0;
        }

        @Override
        protected void rebuild() {
            value = st().sprinting() ? "Sprinting" : "Sprint held";
            width = Math.max(118, 22 + dev.ostrel.client.slate.Typeface.width(null, HudText.font(0, 12, 0.01f), value)
                    + 12);
        }

        @Override
        public void paint(Graphics2D g, float w, float h, float s) {
            HudText.plate(g, w, h, s);
            boolean on = st().sprinting();
            g.setColor(new java.awt.Color(on ? Ink.TEXT_HI : Ink.TEXT_LOW, true));
            g.fill(new Ellipse2D.Float((12 - 2.5f) * s, h / 2 - 2.5f * s, 5 * s, 5 * s));
            var f = HudText.font(0, 12 * s, 0.01f);
            String t = dev.ostrel.client.slate.Typeface.fit(f, value, (width - 34) * s);
            dev.ostrel.client.slate.Typeface.drawCentered(g, f, t, 22 * s, h / 2, on ? Ink.TEXT_HI : Ink.TEXT_MID,
                    false);
        }
    }
}
