package dev.ostrel.client.molang;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.ConcurrentHashMap;
import java.util.random.RandomGenerator;

/** The registry of callable functions by full name ("math.sin", "ostrel.sin"). */
public final class MolangLibrary {
    public static final int UNLIMITED = Integer.MAX_VALUE;
    public static final int MAX_DIE_ROLLS = 1024;

    private final Map<String, Entry> entries = new ConcurrentHashMap<>();

    /** One function: its name, accepted argument counts, purity and current implementation. */
    public static final class Entry {
        private final String name;
        private final int min;
        private final int max;
        private final boolean pure;
        private volatile MolangFunction function;
        final boolean defined;

        Entry(String name, int min, int max, boolean pure, MolangFunction function, boolean defined) {
            this.name = name;
            this.min = min;
            this.max = max;
            this.pure = pure;
            this.function = function;
            this.defined = defined;
        }

        public String name() {
            return name;
        }

        public int min() {
            return min;
        }

        public int max() {
            return max;
        }

        public boolean pure() {
            return pure;
        }

        public MolangFunction function() {
            return function;
        }

        void bind(MolangFunction f) {
            function = f;
        }

        public boolean accepts(int count) {
            return count >= min && count <= max;
        }

        /** "{n}" for a fixed count, else "{min}…{max}" with "n" for no limit. */
        public String arityText() {
            if (min == max) {
                return Integer.toString(min);
            }
            return min + "\u2026" + (max == UNLIMITED ? "n" : Integer.toString(max));
        }
    }

    /** A new registry holding the math functions. */
    public static MolangLibrary standard() {
        MolangLibrary lib = new MolangLibrary();
        lib.installMath();
        return lib;
    }

    public void register(String name, int arity, MolangFunction function) {
        register(name, arity, arity, true, function);
    }

    public void register(String name, int min, int max, boolean pure, MolangFunction function) {
        entries.put(name, new Entry(name, min, max, pure, function, false));
    }

    Entry registerDefined(String name, int arity) {
        Entry e = new Entry(name, arity, arity, false, (s, a, o, c) -> 0, true);
        entries.put(name, e);
        return e;
    }

    public Optional<Entry> lookup(String name) {
        return Optional.ofNullable(entries.get(name));
    }

    Entry get(String name) {
        return entries.get(name);
    }

    public boolean has(String name) {
        return entries.containsKey(name);
    }

    public List<String> names() {
        List<String> list = new ArrayList<>(entries.keySet());
        list.sort(null);
        return list;
    }

    private interface Unary {
        double apply(double x);
    }

    private interface BinaryFn {
        double apply(double a, double b);
    }

    private void unary(String name, Unary f) {
        register(name, 1, (s, a, o, c) -> f.apply(a[o]));
    }

    private void binary(String name, BinaryFn f) {
        register(name, 2, (s, a, o, c) -> f.apply(a[o], a[o + 1]));
    }

    static double minAngle(double degrees) {
        double d = (degrees + 180) % 360;
        if (d < 0) {
            d += 360;
        }
        return d - 180;
    }

    private static double clamp01(double t) {
        return t < 0 ? 0 : (t > 1 ? 1 : t);
    }

    private static double randomInt(RandomGenerator r, double low, double high) {
        long lo = (long) Math.floor(low);
        long hi = (long) Math.floor(high);
        if (lo > hi) {
            long t = lo;
            lo = hi;
            hi = t;
        }
        return lo + (long) Math.floor(r.nextDouble() * (hi - lo + 1));
    }

    private static int rolls(double count) {
        if (!(count >= 1)) {
            return 0;
        }
        double n = Math.floor(count);
        if (n > MAX_DIE_ROLLS) {
            MolangLog.warnOnce("math.die_roll:cap",
                    "Molang: math.die_roll asked for " + formatCount(n) + " rolls \u2014 capped at " + MAX_DIE_ROLLS);
            return MAX_DIE_ROLLS;
        }
        return (int) n;
    }

    private static String formatCount(double n) {
        return n == Math.rint(n) && Math.abs(n) < 1e15 ? Long.toString((long) n) : Double.toString(n);
    }

    private void installMath() {
        unary("math.abs", Math::abs);
        unary("math.sin", x -> Math.sin(Math.toRadians(x)));
        unary("math.cos", x -> Math.cos(Math.toRadians(x)));
        unary("math.tan", x -> Math.tan(Math.toRadians(x)));
        unary("math.asin", x -> Math.toDegrees(Math.asin(x)));
        unary("math.acos", x -> Math.toDegrees(Math.acos(x)));
        unary("math.atan", x -> Math.toDegrees(Math.atan(x)));
        binary("math.atan2", (y, x) -> Math.toDegrees(Math.atan2(y, x)));
        unary("math.ceil", Math::ceil);
        unary("math.floor", Math::floor);
        unary("math.trunc", x -> x < 0 ? Math.ceil(x) : Math.floor(x));
        unary("math.round", x -> Math.floor(x + 0.5));
        register("math.clamp", 3, (s, a, o, c) -> {
            double v = a[o];
            double lo = a[o + 1];
            double hi = a[o + 2];
            if (lo > hi) {
                double t = lo;
                lo = hi;
                hi = t;
            }
            return v < lo ? lo : (v > hi ? hi : v);
        });
        unary("math.exp", Math::exp);
        unary("math.ln", Math::log);
        unary("math.log", Math::log10);
        unary("math.sqrt", Math::sqrt);
        binary("math.pow", Math::pow);
        binary("math.max", Math::max);
        binary("math.min", Math::min);
        binary("math.mod", (x, y) -> y == 0 ? 0 : x % y);
        register("math.lerp", 3, (s, a, o, c) -> a[o] + (a[o + 1] - a[o]) * clamp01(a[o + 2]));
        register("math.lerprotate", 3,
                (s, a, o, c) -> a[o] + minAngle(a[o + 1] - a[o]) * clamp01(a[o + 2]));
        unary("math.min_angle", MolangLibrary::minAngle);
        unary("math.hermite_blend", t -> 3 * t * t - 2 * t * t * t);
        register("math.random", 0, 2, false, (s, a, o, c) -> {
            double u = s.random().nextDouble();
            return c == 2 ? a[o] + (a[o + 1] - a[o]) * u : u;
        });
        register("math.random_integer", 0, 2, false, (s, a, o, c) ->
                c == 2 ? randomInt(s.random(), a[o], a[o + 1]) : (s.random().nextBoolean() ? 1 : 0));
        register("math.die_roll", 3, 3, false, (s, a, o, c) -> {
            int n = rolls(a[o]);
            double sum = 0;
            for (int i = 0; i < n; i++) {
                sum += a[o + 1] + (a[o + 2] - a[o + 1]) * s.random().nextDouble();
            }
            return sum;
        });
        register("math.die_roll_integer", 3, 3, false, (s, a, o, c) -> {
            int n = rolls(a[o]);
            double sum = 0;
            for (int i = 0; i < n; i++) {
                sum += randomInt(s.random(), a[o + 1], a[o + 2]);
            }
            return sum;
        });
    }
}
