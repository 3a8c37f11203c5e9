package dev.ostrel.client.cosmetics.packs;

import java.util.Optional;

/** The game version range a pack was built for: space-separated comparisons, all must hold. */
final class DropsRange {
    private DropsRange() {}

    /** Whether the version satisfies the range; empty when the range cannot be read. */
    static Optional<Boolean> satisfies(String version, String range) {
        boolean all = true;
        for (String term : range.trim().split("\\s+")) {
            if (term.equals("*")) {
                continue;
            }
            String op = term.startsWith(">=") || term.startsWith("<=") ? term.substring(0, 2)
                    : term.startsWith(">") || term.startsWith("<") || term.startsWith("=") ? term.substring(0, 1) : "=";
            String v = term.substring(term.startsWith(op) ? op.length() : 0);
            if (!v.matches("[0-9]+(\\.[0-9]+)*")) {
                return Optional.empty();
            }
            int c = compare(version, v);
            boolean ok = switch (op) {
                case ">=" -> c >= 0;
                case "<=" -> c <= 0;
                case ">" -> c > 0;
                case "<" -> c < 0;
                default -> c == 0;
            };
            all &= ok;
        }
        return Optional.of(all);
    }

    static int compare(String a, String b) {
        String[] x = a.split("[^0-9]+");
        String[] y = b.split("\\.");
        for (int i = 0; i < Math.max(x.length, y.length); i++) {
            long p = i < x.length && !x[i].isEmpty() ? Long.parseLong(x[i]) : 0;
            long q = i < y.length ? Long.parseLong(y[i]) : 0;
            if (p != q) {
                return Long.compare(p, q);
            }
        }
        return 0;
    }
}
