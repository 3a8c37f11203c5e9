package dev.ostrel.client.molang;

import java.util.Arrays;
import java.util.SplittableRandom;
import java.util.random.RandomGenerator;

/**
 * The mutable state one evaluator works on: slot values of the writable namespaces, the argument
 * stacks of calls, the query resolver and the random source. Used by one thread at a time.
 */
public final class MolangScope {
    private static final byte QUERY_UNASKED = 0;
    private static final byte QUERY_KNOWN = 1;
    private static final byte QUERY_UNKNOWN = 2;
    private static final int VALUE_NAMESPACES = 5;

    private final MolangSymbols symbols;
    private final double[][] values = new double[VALUE_NAMESPACES][];
    private final boolean[][] present = new boolean[VALUE_NAMESPACES][];
    double[] argStack = new double[16];
    int argTop;
    private double[] savedValues = new double[16];
    private boolean[] savedPresent = new boolean[16];
    private int savedTop;
    private MolangQueryResolver resolver = MolangQueryResolver.NONE;
    private byte[] queryState = new byte[8];
    private RandomGenerator random = new SplittableRandom();
    private int sizedVersion = -1;
    boolean returning;
    double returnValue;

    MolangScope(MolangSymbols symbols) {
        this.symbols = symbols;
        for (int i = 0; i < VALUE_NAMESPACES; i++) {
            values[i] = new double[8];
            present[i] = new boolean[8];
        }
        resize();
    }

    public MolangSymbols symbols() {
        return symbols;
    }

    /** Called before every top-level evaluation. */
    void begin() {
        if (sizedVersion != symbols.version()) {
            resize();
        }
        Arrays.fill(values[MolangSymbols.TEMP], 0);
        Arrays.fill(present[MolangSymbols.TEMP], false);
        argTop = 0;
        savedTop = 0;
        returning = false;
        returnValue = 0;
    }

    private void resize() {
        sizedVersion = symbols.version();
        for (int ns = 0; ns < VALUE_NAMESPACES; ns++) {
            grow(ns, symbols.count(ns));
        }
        int queries = symbols.count(MolangSymbols.QUERY);
        if (queryState.length < queries) {
            queryState = Arrays.copyOf(queryState, Math.max(queries, 8));
        }
    }

    private void grow(int ns, int needed) {
        if (values[ns].length < needed) {
            int size = Math.max(needed, Math.max(8, values[ns].length * 2));
            values[ns] = Arrays.copyOf(values[ns], size);
            present[ns] = Arrays.copyOf(present[ns], size);
        }
    }

    public void setQueryResolver(MolangQueryResolver r) {
        resolver = r == null ? MolangQueryResolver.NONE : r;
        Arrays.fill(queryState, QUERY_UNASKED);
    }

    public MolangQueryResolver queryResolver() {
        return resolver;
    }

    /** The query slot of a name, adding the name when it is new. */
    public int querySlot(String name) {
        return slot(MolangSymbols.QUERY, name);
    }

    public int slot(int namespace, String name) {
        int s = symbols.slot(namespace, name);
        if (sizedVersion != symbols.version()) {
            resize();
        }
        return s;
    }

    public double get(int namespace, int slot) {
        if (namespace < 0 || namespace >= VALUE_NAMESPACES || slot < 0 || slot >= values[namespace].length) {
            return 0;
        }
        return values[namespace][slot];
    }

    public void set(int namespace, int slot, double value) {
        if (namespace < 0 || namespace >= VALUE_NAMESPACES || slot < 0) {
            return;
        }
        grow(namespace, slot + 1);
        values[namespace][slot] = value;
        present[namespace][slot] = true;
    }

    public boolean isSet(int namespace, int slot) {
        if (namespace == MolangSymbols.QUERY) {
            return queryKnown(slot);
        }
        return namespace >= 0 && namespace < VALUE_NAMESPACES && slot >= 0 && slot < present[namespace].length
                && present[namespace][slot];
    }

    public double variable(String name) {
        return get(MolangSymbols.VARIABLE, symbols.find(MolangSymbols.VARIABLE, name));
    }

    public void setVariable(String name, double v) {
        set(MolangSymbols.VARIABLE, slot(MolangSymbols.VARIABLE, name), v);
    }

    public double context(String name) {
        return get(MolangSymbols.CONTEXT, symbols.find(MolangSymbols.CONTEXT, name));
    }

    public void setContext(String name, double v) {
        set(MolangSymbols.CONTEXT, slot(MolangSymbols.CONTEXT, name), v);
    }

    public double option(String name) {
        return get(MolangSymbols.OPTION, symbols.find(MolangSymbols.OPTION, name));
    }

    public void setOption(String name, double v) {
        set(MolangSymbols.OPTION, slot(MolangSymbols.OPTION, name), v);
    }

    /** Zeroes the values and present flags of every writable namespace. */
    public void clearValues() {
        for (int ns = 0; ns < VALUE_NAMESPACES; ns++) {
            Arrays.fill(values[ns], 0);
            Arrays.fill(present[ns], false);
        }
    }

    public void setRandom(RandomGenerator generator) {
        random = generator == null ? new SplittableRandom() : generator;
    }

    public RandomGenerator random() {
        return random;
    }

    // --- evaluation support ---

    boolean queryKnown(int slot) {
        if (slot < 0) {
            return false;
        }
        if (slot >= queryState.length) {
            queryState = Arrays.copyOf(queryState, Math.max(slot + 1, Math.max(8, queryState.length * 2)));
        }
        byte state = queryState[slot];
        if (state == QUERY_UNASKED) {
            state = resolver.knows(slot) ? QUERY_KNOWN : QUERY_UNKNOWN;
            queryState[slot] = state;
        }
        return state == QUERY_KNOWN;
    }

    double query(int slot) {
        if (queryKnown(slot)) {
            return resolver.query(slot);
        }
        String name = symbols.qualifiedName(MolangSymbols.QUERY, slot);
        MolangLog.warnOnce("query:" + name, "Molang: unknown query " + name + " - evaluates to 0");
        return 0;
    }

    void pushArg(double v) {
        if (argTop == argStack.length) {
            argStack = Arrays.copyOf(argStack, argStack.length * 2);
        }
        argStack[argTop++] = v;
    }

    /** Saves the arg slots a defined function is about to overwrite. */
    void saveArgs(int[] slots) {
        int need = savedTop + slots.length;
        if (need > savedValues.length) {
            int size = Math.max(need, savedValues.length * 2);
            savedValues = Arrays.copyOf(savedValues, size);
            savedPresent = Arrays.copyOf(savedPresent, size);
        }
        double[] argValues = values[MolangSymbols.ARG];
        boolean[] argPresent = present[MolangSymbols.ARG];
        for (int slot : slots) {
            grow(MolangSymbols.ARG, slot + 1);
            argValues = values[MolangSymbols.ARG];
            argPresent = present[MolangSymbols.ARG];
            savedValues[savedTop] = argValues[slot];
            savedPresent[savedTop] = argPresent[slot];
            savedTop++;
        }
    }

    void restoreArgs(int[] slots) {
        double[] argValues = values[MolangSymbols.ARG];
        boolean[] argPresent = present[MolangSymbols.ARG];
        for (int i = slots.length - 1; i >= 0; i--) {
            savedTop--;
            argValues[slots[i]] = savedValues[savedTop];
            argPresent[slots[i]] = savedPresent[savedTop];
        }
    }

    double[] values(int namespace) {
        return values[namespace];
    }

    boolean[] present(int namespace) {
        return present[namespace];
    }
}
