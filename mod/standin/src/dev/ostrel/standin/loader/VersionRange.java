package dev.ostrel.standin.loader;

import java.util.ArrayList;
import java.util.List;

/**
 * Dependency ranges of mod metadata: "*", an exact version, or space-separated comparisons
 * (">=26.1 <26.3"), all of which must hold. Versions compare component by component, numerically
 * where both components are numbers; a pre-release suffix ("-rc1") sorts before the release.
 */
public final class VersionRange {
    private VersionRange() {}

    public static boolean satisfies(String version, String range) {
        String r = range.trim();
        if (r.equals("*") || r.isEmpty()) {
            return true;
        }
        for (String part : r.split("\\s+")) {
            if (!test(version, part)) {
                return false;
            }
        }
        return true;
    }

    private static boolean test(String version, String part) {
        String[] ops = {">=", "<=", ">", "<", "="};
        for (String op : ops) {
            if (part.startsWith(op)) {
                int c = compare(version, part.substring(op.length()));
                switch (op) {
                    case ">=": return c >= 0;
                    case "<=": return c <= 0;
                    case ">": return c > 0;
                    case "<": return c < 0;
                    default: return c == 0;
                }
            }
        }
        return compare(version, part) == 0;
    }

    public static int compare(String a, String b) {
        String[] aa = split(a);
        String[] bb = split(b);
        List<String> ca = components(aa[0]);
        List<String> cb = components(bb[0]);
        for (int i = 0; i < Math.max(ca.size(), cb.size()); i++) {
            String x = i < ca.size() ? ca.get(i) : "0";
            String y = i < cb.size() ? cb.get(i) : "0";
            int c = compareComponent(x, y);
            if (c != 0) {
                return c;
            }
        }
        if (aa[1].isEmpty() != bb[1].isEmpty()) {
            return aa[1].isEmpty() ? 1 : -1;
        }
        return aa[1].compareTo(bb[1]);
    }

    /** Release part and pre-release part; build metadata after '+' is ignored. */
    private static String[] split(String v) {
        String s = v.trim();
        int plus = s.indexOf('+');
        if (plus >= 0) {
            s = s.substring(0, plus);
        }
        int dash = s.indexOf('-');
        return dash < 0 ? new String[] {s, ""} : new String[] {s.substring(0, dash), s.substring(dash + 1)};
    }

    private static List<String> components(String release) {
        List<String> list = new ArrayList<>();
        for (String c : release.split("\\.")) {
            list.add(c);
        }
        return list;
    }

    private static int compareComponent(String x, String y) {
        boolean nx = !x.isEmpty() && x.chars().allMatch(Character::isDigit);
        boolean ny = !y.isEmpty() && y.chars().allMatch(Character::isDigit);
        if (nx && ny) {
            return Long.compare(Long.parseLong(x), Long.parseLong(y));
        }
        return x.compareTo(y);
    }
}
