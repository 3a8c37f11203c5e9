package dev.ostrel.client.modules;

import dev.ostrel.client.features.HudAnchor;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.HudText;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.slate.Ink;
import dev.ostrel.client.slate.Typeface;
import java.awt.Graphics2D;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Objects;

/** The widgets of the catalogue that show keys, items, packs and the information block. */
public final class MoreWidgets {
    private MoreWidgets() {}

    static ClientState st() {
        return Platform.get().state();
    }

    // --- keystrokes ---

    public static final class Keystrokes extends HudModule {
        static final String[] KEYS = {"forward", "left", "back", "right", "lmb", "rmb", "jump"};
        static final long EASE_MS = 160;
        private final boolean[] down = new boolean[KEYS.length];
        private final long[] changed = new long[KEYS.length];
        private long lastKey = Long.MIN_VALUE;
        private Long boxed;

        public Keystrokes() {
            super("keystrokes", "Keystrokes", "Shows the keys you're pressing as you play.");
            java.util.Arrays.fill(changed, Long.MIN_VALUE / 2);
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("mouse", "Mouse + CPS", true), ModuleOption.bool("space", "Space bar", true));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.CENTER_LEFT;
        }

        @Override
        public float defaultOffsetY() {
            return 90;
        }

        @Override
        public float defaultScale() {
            return 1.7f;
        }

        @Override
        public float widthDp() {
            return 96;
        }

        @Override
        public float heightDp() {
            return 63 + (boolOption("mouse") ? 25 : 0) + (boolOption("space") ? 17 : 0);
        }

        private long now() {
            return Widgets.wallMillis.getAsLong();
        }

        private boolean isDown(int i) {
            return switch (KEYS[i]) {
                case "lmb" -> InputTracker.leftDown();
                case "rmb" -> InputTracker.rightDown();
                default -> st().movementDown(KEYS[i]);
            };
        }

        /** The press amount of a key: eased in while down, out while up. */
        public double amount(int i) {
            double t = Math.min(1, (now() - changed[i]) / (double) EASE_MS);
            double e = 1 - (1 - t) * (1 - t);
            return down[i] ? e : 1 - e;
        }

        @Override
        public Object contentKey() {
            long now = now();
            long k = 0;
            for (int i = 0; i < KEYS.length; i++) {
                boolean d = isDown(i);
                if (d != down[i]) {
                    down[i] = d;
                    changed[i] = now;
                }
                k = k * 31 + (d ? 1 : 0);
                k = k * 9 + Math.round(amount(i) * 8);
            }
            if (boolOption("mouse")) {
                k = k * 1009 + InputTracker.leftCps();
                k = k * 1009 + InputTracker.rightCps();
            }
            k = k * 4 + (boolOption("mouse") ? 2 : 0) + (boolOption("space") ? 1 : 0);
            if (boxed == null || k != lastKey) {
                lastKey = k;
                boxed = k;
            }
            return boxed;
        }

        static String caption(String keyName) {
            String c = keyName == null ? "" : keyName.toUpperCase(Locale.ROOT);
            return c.length() > 3 ? c.substring(0, 3) : c;
        }

        private void cell(Graphics2D g, float x, float y, float w, float h, float s, int i, String text, float size) {
            double a = amount(i);
            Ink.fillRound(g, x * s, y * s, w * s, h * s, 8 * s, Ink.lerp(Ink.PLATE, Ink.TABS_PILL, a));
            if (a < 0.99) {
                Ink.strokeRound(g, x * s, y * s, w * s, h * s, 8 * s, Math.max(1, Math.round(s)),
                        Ink.fade(Ink.BORDER, 1 - a));
            }
            if (a > 0.01) {
                Ink.topHighlight(g, x * s, y * s, w * s, h * s, 8 * s, Math.max(1, Math.round(s)),
                        Ink.fade(Ink.PILL_TOP, a));
            }
            if (!text.isEmpty()) {
                var f = Typeface.semibold(size * s, 0.02f);
                Typeface.drawCentered(g, f, Typeface.fit(f, text, w * s), (x + w / 2) * s, (y + h / 2) * s,
                        Ink.lerp(Ink.TEXT_MID, Ink.TEXT_HI, a), true);
            }
        }

        @Override
        public void paint(Graphics2D g, float w, float h, float s) {
            ClientState c = st();
            cell(g, 33, 0, 30, 30, s, 0, caption(c.movementKeyName("forward")), 11);
            cell(g, 0, 33, 30, 30, s, 1, caption(c.movementKeyName("left")), 11);
            cell(g, 33, 33, 30, 30, s, 2, caption(c.movementKeyName("back")), 11);
            cell(g, 66, 33, 30, 30, s, 3, caption(c.movementKeyName("right")), 11);
            float y = 66;
            if (boolOption("mouse")) {
                float bw = (96 - 3) / 2f;
                cell(g, 0, y, bw, 22, s, 4, "LMB " + InputTracker.leftCps(), 9.5f);
                cell(g, bw + 3, y, bw, 22, s, 5, "RMB " + InputTracker.rightCps(), 9.5f);
                y += 25;
            }
            if (boolOption("space")) {
                cell(g, 0, y, 96, 14, s, 6, "", 11);
                float sw = 96 * 0.32f;
                float sh = Math.max(2, 1.5f * s) / s;
                Ink.fillRound(g, (48 - sw / 2) * s, (y + 7 - sh / 2) * s, sw * s, sh * s, sh * s / 2,
                        Ink.lerp(Ink.TEXT_MID, Ink.TEXT_HI, amount(6)));
            }
        }
    }

    // --- information block ---

    public static final class InfoHud extends RowWidget {
        private final List<String[]> rows = new ArrayList<>();

        public InfoHud() {
            super("infohud", "Info HUD", "A compact block of the F3 lines you actually read.");
            valueColumn = 68;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("biome", "Biome", true), ModuleOption.bool("facing", "Facing", true),
                    ModuleOption.bool("light", "Light", true), ModuleOption.bool("day", "Day", false),
                    ModuleOption.bool("target", "Target", false));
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
            ClientState s = st();
            long k = optionBits("biome", "facing", "light", "day", "target");
            k = mix(k, (long) Math.floor(s.x()));
            k = mix(k, (long) Math.floor(s.y()));
            k = mix(k, (long) Math.floor(s.z()));
            k = mix(k, Widgets.degrees(Widgets.bearing(s.yaw())));
            k = mix(k, s.blockLight());
            k = mix(k, Math.floorDiv(s.dayTime(), 16));
            k = mix(k, java.util.Arrays.hashCode(s.targetBlock()));
            return mix(k, s.biome().hashCode());
        }

        @Override
        protected void rebuild() {
            ClientState s = st();
            rows.clear();
            if (boolOption("biome")) {
                rows.add(new String[] {"biome", Widgets.biomeName(s.biome())});
            }
            if (boolOption("facing")) {
                double b = Widgets.bearing(s.yaw());
                rows.add(new String[] {"facing", Widgets.point(b) + "  " + Widgets.degrees(b) + "\u00b0"});
            }
            if (boolOption("light")) {
                rows.add(new String[] {"light", Integer.toString(s.blockLight())});
            }
            if (boolOption("day")) {
                rows.add(new String[] {"day", Widgets.dayNumber(s.dayTime()) + "  \u00b7  "
                        + Widgets.timeOfDay(s.dayTime())});
            }
            if (boolOption("target")) {
                int[] t = s.targetBlock();
                rows.add(new String[] {"target", t == null ? "\u2014"
                        : String.format(Locale.ROOT, "%d  %d  %d", t[0], t[1], t[2])});
            }
            if (rows.isEmpty()) {
                rows.add(new String[] {"info", "\u2014"});
            }
            float widest = 0;
            for (String[] r : rows) {
                widest = Math.max(widest, HudText.DETAIL.width(r[1]));
            }
            height = 18 + 16 * rows.size();
            width = Math.max(236, 68 + Math.min(240, widest) + 12);
        }

        public List<String[]> rows() {
            sync();
            return List.copyOf(rows);
        }

        @Override
        public void paint(Graphics2D g, float w, float h, float s) {
            HudText.plate(g, w, h, s);
            for (int i = 0; i < rows.size(); i++) {
                float cy = 9 + 16 * i + 8;
                HudText.LABEL.draw(g, rows.get(i)[0], 12 * s, cy * s, s, 52 * s);
                HudText.DETAIL.draw(g, rows.get(i)[1], 68 * s, cy * s, s, (width - 80) * s);
            }
        }
    }

    // --- resource pack ---

    public static final class PackDisplay extends RowWidget {
        private long lastPoll = Long.MIN_VALUE;
        private String title = "None";
        private int others;
        private String suffix = "";

        public PackDisplay() {
            super("packdisplay", "Pack Display", "The resource pack currently on top.");
            valueColumn = 48;
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("count", "Extra count", true));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.TOP_LEFT;
        }

        @Override
        public float defaultOffsetY() {
            return 220;
        }

        static String clean(String raw) {
            if (raw == null) {
                return "None";
            }
            StringBuilder sb = new StringBuilder();
            for (int i = 0; i < raw.length(); i++) {
                char c = raw.charAt(i);
                if (c == '\u00a7') {
                    i++;
                } else {
                    sb.append(c == '\n' || c == '\r' ? ' ' : c);
                }
            }
            String t = sb.toString().trim();
            return t.isEmpty() ? "None" : t;
        }

        private boolean lastCount;

        private void poll() {
            long now = Widgets.wallMillis.getAsLong();
            boolean count = boolOption("count");
            if (lastPoll != Long.MIN_VALUE && now - lastPoll < 1000 && count == lastCount) {
                return;
            }
            lastPoll = now;
            lastCount = count;
            List<ClientState.Pack> packs = new ArrayList<>();
            for (ClientState.Pack p : st().selectedPacks()) {
                if (!p.required()) {
                    packs.add(p);
                }
            }
            title = packs.isEmpty() ? "None" : clean(packs.get(packs.size() - 1).title());
            others = Math.max(0, packs.size() - 1);
            suffix = count && packs.size() > 1 ? "  +" + others : "";
        }

        @Override
        protected long inputs() {
            poll();
            return mix(mix(title.hashCode(), others), suffix.isEmpty() ? 0 : 1);
        }

        @Override
        protected void rebuild() {
            label = "pack";
            value = title;
            valueReserve = suffix.isEmpty() ? 0 : HudText.LABEL.width(suffix);
            width = Math.max(100, 48 + Math.min(190, vwidth(title)) + valueReserve + 12);
        }

        private static float vwidth(String t) {
            return HudText.VALUE.width(t);
        }

        public String shown() {
            sync();
            return value + suffix;
        }

        @Override
        protected void paintMore(Graphics2D g, float w, float h, float s) {
            if (!suffix.isEmpty()) {
                HudText.LABEL.drawRight(g, suffix, (width - 12) * s, rowY() * s, s);
            }
        }
    }

    // --- armour ---

    public static final class Armor extends HudModule {
        static final String[] SLOTS = {"head", "chest", "legs", "feet"};
        private final List<ClientState.Item> cells = new ArrayList<>();
        private long seenTick = Long.MIN_VALUE;
        private int seenMode = -1;
        private Object key = "";

        public Armor() {
            super("armor", "Armor", "Your armor, and how close each piece is to breaking.");
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.choice("durability", "Durability", "count", "count", "percent", "bar"),
                    ModuleOption.bool("hands", "Held items", false));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.CENTER_RIGHT;
        }

        private void refresh() {
            ClientState s = st();
            int mode = option("durability").hashCode() * 2 + (boolOption("hands") ? 1 : 0);
            if (s.playerTicks() == seenTick && mode == seenMode) {
                return;
            }
            seenTick = s.playerTicks();
            seenMode = mode;
            List<ClientState.Item> next = new ArrayList<>();
            for (String slot : SLOTS) {
                next.add(s.item(slot));
            }
            if (boolOption("hands")) {
                for (String slot : new String[] {"mainhand", "offhand"}) {
                    ClientState.Item it = s.item(slot);
                    if (it != null && it.damageable()) {
                        next.add(it);
                    }
                }
            }
            if (!next.equals(cells)) {
                cells.clear();
                cells.addAll(next);
            }
            key = List.of(List.copyOf(nonNull(cells)), option("durability"));
        }

        private static List<Object> nonNull(List<ClientState.Item> items) {
            List<Object> out = new ArrayList<>();
            for (ClientState.Item i : items) {
                out.add(i == null ? "" : i);
            }
            return out;
        }

        @Override
        public boolean visible() {
            refresh();
            return st().hasPlayer() && cells.stream().anyMatch(Objects::nonNull);
        }

        private boolean anyDamageable() {
            return cells.stream().anyMatch(i -> i != null && i.damageable());
        }

        @Override
        public float widthDp() {
            refresh();
            int n = cells.size();
            return 16 + n * 26 + (n - 1) * 4;
        }

        @Override
        public float heightDp() {
            refresh();
            if (!anyDamageable()) {
                return 36;
            }
            return option("durability").equals("bar") ? 40 : 48;
        }

        @Override
        public Object contentKey() {
            refresh();
            return key;
        }

        /** The remaining fraction and its text for the mode ("count", "percent"). */
        public static String durabilityText(ClientState.Item it, String mode) {
            double fraction = 1 - it.damage() / (double) it.maxDamage();
            return mode.equals("percent") ? Math.round(fraction * 100) + "%" : Integer.toString(it.maxDamage() - it.damage());
        }

        public static boolean danger(ClientState.Item it) {
            return 1 - it.damage() / (double) it.maxDamage() <= 0.25;
        }

        @Override
        public void paint(Graphics2D g, float w, float h, float s) {
            HudText.plate(g, w, h, s);
            String mode = option("durability");
            for (int i = 0; i < cells.size(); i++) {
                float x = 8 + i * 30;
                Ink.fillRound(g, x * s, 5 * s, 26 * s, 26 * s, 6 * s, Ink.WELL);
                ClientState.Item it = cells.get(i);
                if (it == null || !it.damageable()) {
                    continue;
                }
                double fraction = 1 - it.damage() / (double) it.maxDamage();
                if (mode.equals("bar")) {
                    float by = heightDp() - 7 - 2;
                    Ink.fillRound(g, (x + 2) * s, by * s, 22 * s, 2 * s, s, Ink.WELL);
                    Ink.fillRound(g, (x + 2) * s, by * s, 22 * s * Math.max(0.02, fraction), 2 * s, s,
                            danger(it) ? Ink.DANGER : Ink.TRACK);
                } else {
                    var f = Typeface.semibold(9.5f * s, 0);
                    String t = Typeface.fit(f, durabilityText(it, mode), 30 * s);
                    Typeface.drawCentered(g, f, t, (x + 13) * s, 38 * s, danger(it) ? Ink.TEXT_HI : Ink.TEXT_MID, true);
                }
            }
        }
    }

    // --- item counter ---

    public static final class ItemCounter extends RowWidget {
        private long seenTick = Long.MIN_VALUE;
        private ClientState.Item held;
        private int total;
        private float countX;

        public ItemCounter() {
            super("itemcounter", "Item Counter", "How many of the held item you have in total.");
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("name", "Item name", true), ModuleOption.bool("icon", "Icon", true),
                    ModuleOption.bool("offhand", "Off-hand", false));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.BOTTOM_CENTER;
        }

        @Override
        public float defaultOffsetY() {
            return 78;
        }

        @Override
        public boolean transientWidget() {
            return true;
        }

        private void refresh() {
            ClientState s = st();
            if (s.playerTicks() == seenTick) {
                return;
            }
            seenTick = s.playerTicks();
            held = s.item(boolOption("offhand") ? "offhand" : "mainhand");
            total = 0;
            if (held != null) {
                for (ClientState.Item it : s.inventory()) {
                    if (it != null && it.id().equals(held.id())) {
                        total += it.count();
                    }
                }
            }
        }

        @Override
        public boolean visible() {
            refresh();
            return held != null;
        }

        public int total() {
            refresh();
            return total;
        }

        @Override
        protected long inputs() {
            refresh();
            return mix(mix(total, held == null ? 0 : held.id().hashCode()), optionBits("name", "icon", "offhand"));
        }

        @Override
        protected void rebuild() {
            value = Integer.toString(total);
            countX = 10 + (boolOption("icon") ? 28 : 0) + 4;
            String name = held == null || !boolOption("name") ? "" : held.name();
            width = name.isEmpty() ? Math.max(84, countX + vw(value) + 10 + 10)
                    : Math.max(84, countX + vw(value) + 14 + Math.min(150, HudText.DETAIL.width(name)) + 10);
        }

        private static float vw(String t) {
            return HudText.VALUE.width(t);
        }

        @Override
        public void paint(Graphics2D g, float w, float h, float s) {
            HudText.plate(g, w, h, s);
            if (boolOption("icon")) {
                Ink.fillRound(g, 10 * s, (height / 2 - 11) * s, 22 * s, 22 * s, 6 * s, Ink.WELL);
            }
            HudText.VALUE.draw(g, value, countX * s, height / 2 * s, s, 0);
            if (held != null && boolOption("name")) {
                float nx = countX + vw(value) + 14;
                HudText.DETAIL.draw(g, held.name(), nx * s, height / 2 * s, s, (width - 10 - nx) * s);
            }
        }
    }

    // --- item pop-up ---

    public static final class ItemInfo extends HudModule {
        private boolean primed;
        private String lastSeen;
        private long armedAt = Long.MIN_VALUE;
        private String title = "";
        private final List<String> lines = new ArrayList<>();
        private Object key;
        private long lastKey = Long.MIN_VALUE;

        public ItemInfo() {
            super("iteminfo", "Item Info", "Name and enchantments of an item the moment it reaches your hand.");
        }

        @Override
        protected List<ModuleOption> options() {
            return List.of(ModuleOption.bool("enchants", "Enchantments", true), ModuleOption.bool("icon", "Icon", true),
                    ModuleOption.slider("duration", "Show for", 3, 1, 10, 1, " s"));
        }

        @Override
        public HudAnchor defaultAnchor() {
            return HudAnchor.BOTTOM_RIGHT;
        }

        @Override
        public float defaultOffsetY() {
            return 120;
        }

        @Override
        public float defaultScale() {
            return 1.15f;
        }

        @Override
        public boolean transientWidget() {
            return true;
        }

        static String identity(ClientState.Item it) {
            return it == null ? null : it.id() + "#" + it.enchantments().hashCode();
        }

        @Override
        public void tick() {
            ClientState s = st();
            if (!enabled() || !s.hasPlayer()) {
                primed = false;
                lastSeen = null;
                return;
            }
            ClientState.Item held = s.item("mainhand");
            String id = identity(held);
            if (!primed) {
                primed = true;
                lastSeen = id;
                return;
            }
            if (Objects.equals(id, lastSeen)) {
                return;
            }
            lastSeen = id;
            if (held == null) {
                return;
            }
            title = held.name();
            lines.clear();
            if (boolOption("enchants")) {
                List<String> e = held.enchantments();
                for (int i = 0; i < e.size() && i < 5; i++) {
                    lines.add(e.get(i));
                }
                if (e.size() > 5) {
                    lines.add("+" + (e.size() - 5) + " more");
                }
            }
            armedAt = Widgets.wallMillis.getAsLong();
        }

        /** The pop-up's opacity now: fades in over 140 ms, holds for the duration, fades out over 460 ms. */
        public double alpha() {
            if (armedAt == Long.MIN_VALUE) {
                return 0;
            }
            double t = Widgets.wallMillis.getAsLong() - armedAt;
            double h = floatOption("duration") * 1000;
            if (t < 0 || t > h + 460) {
                return 0;
            }
            if (t < 140) {
                return t / 140;
            }
            if (t > h) {
                return 1 - (t - h) / 460;
            }
            return 1;
        }

        public List<String> lines() {
            return List.copyOf(lines);
        }

        @Override
        public boolean visible() {
            return alpha() > 0;
        }

        @Override
        public float widthDp() {
            float widest = Math.min(210, HudText.VALUE.width(title));
            for (String l : lines) {
                widest = Math.max(widest, Math.min(210, HudText.DETAIL.width(l)));
            }
            return Math.max(150, 24 + (boolOption("icon") ? 30 : 0) + widest + 8);
        }

        @Override
        public float heightDp() {
            return 38 + 15 * lines.size();
        }

        @Override
        public Object contentKey() {
            long k = (title.hashCode() * 31L + lines.size()) * 64 + Math.round(alpha() * 32);
            if (key == null || k != lastKey) {
                lastKey = k;
                key = k;
            }
            return key;
        }

        @Override
        public void paint(Graphics2D g, float w, float h, float s) {
            double a = alpha();
            java.awt.Composite before = g.getComposite();
            g.setComposite(java.awt.AlphaComposite.getInstance(java.awt.AlphaComposite.SRC_OVER, (float) a));
            HudText.plate(g, w, h, s);
            float x = boolOption("icon") ? 42 : 12;
            if (boolOption("icon") && a >= 0.5) {
                Ink.fillRound(g, 12 * s, 8 * s, 22 * s, 22 * s, 6 * s, Ink.WELL);
            }
            HudText.VALUE.draw(g, title, x * s, 19 * s, s, (widthDp() - x - 8) * s);
            for (int i = 0; i < lines.size(); i++) {
                HudText.DETAIL.draw(g, lines.get(i), x * s, (28 + 15 * i + 7.5f) * s, s, (widthDp() - x - 8) * s);
            }
            g.setComposite(before);
        }
    }
}
