package dev.ostrel.client.molang;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.ConcurrentHashMap;

/** Names of the six namespaces mapped to dense slot numbers, plus the interned strings. */
public final class MolangSymbols {
    public static final int VARIABLE = 0;
    public static final int CONTEXT = 1;
    public static final int OPTION = 2;
    public static final int TEMP = 3;
    public static final int ARG = 4;
    public static final int QUERY = 5;
    public static final int NAMESPACES = 6;
    public static final int MAX_NAMES = 4096;
    public static final int MAX_STRINGS = 4096;

    private static final String[] NAMESPACE_NAMES = {"variable", "context", "option", "temp", "arg", "query"};

    private final List<Map<String, Integer>> slots = new ArrayList<>();
    private final List<List<String>> names = new ArrayList<>();
    private final Map<String, Integer> strings = new ConcurrentHashMap<>();
    private final List<String> stringList = new ArrayList<>();
    private volatile int[] counts = new int[NAMESPACES];
    private volatile int version;

    public MolangSymbols() {
        for (int i = 0; i < NAMESPACES; i++) {
            slots.add(new ConcurrentHashMap<>());
            names.add(new ArrayList<>());
        }
    }

    public static String namespaceName(int namespace) {
        return namespace >= 0 && namespace < NAMESPACES ? NAMESPACE_NAMES[namespace] : "?";
    }

    /** The slot of a name, adding it when new; -1 when the namespace already holds 4096 names. */
    public int slot(int namespace, String name) {
        Integer found = slots.get(namespace).get(name);
        if (found != null) {
            return found;
        }
        synchronized (this) {
            found = slots.get(namespace).get(name);
            if (found != null) {
                return found;
            }
            List<String> list = names.get(namespace);
            if (list.size() >= MAX_NAMES) {
                return -1;
            }
            int slot = list.size();
            list.add(name);
            slots.get(namespace).put(name, slot);
            int[] next = counts.clone();
            next[namespace] = list.size();
            counts = next;
            version++;
            return slot;
        }
    }

    public int find(int namespace, String name) {
        Integer found = slots.get(namespace).get(name);
        return found == null ? -1 : found;
    }

    public int count(int namespace) {
        return counts[namespace];
    }

    public String name(int namespace, int slot) {
        if (namespace < 0 || namespace >= NAMESPACES || slot < 0) {
            return "?";
        }
        synchronized (this) {
            List<String> list = names.get(namespace);
            return slot < list.size() ? list.get(slot) : "?";
        }
    }

    public String qualifiedName(int namespace, int slot) {
        return namespaceName(namespace) + "." + name(namespace, slot);
    }

    /** The number of a string literal, adding it when new; -1 when the table is full. */
    public int internString(String text) {
        Integer found = strings.get(text);
        if (found != null) {
            return found;
        }
        synchronized (this) {
            found = strings.get(text);
            if (found != null) {
                return found;
            }
            if (stringList.size() >= MAX_STRINGS) {
                return -1;
            }
            int n = stringList.size();
            stringList.add(text);
            strings.put(text, n);
            version++;
            return n;
        }
    }

    public Optional<String> string(int number) {
        synchronized (this) {
            return number >= 0 && number < stringList.size() ? Optional.of(stringList.get(number)) : Optional.empty();
        }
    }

    public int version() {
        return version;
    }
}
