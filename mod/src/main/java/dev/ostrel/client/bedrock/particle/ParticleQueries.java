package dev.ostrel.client.bedrock.particle;

import dev.ostrel.client.molang.MolangQueryResolver;
import dev.ostrel.client.molang.MolangScope;
import dev.ostrel.client.molang.MolangSymbols;
import java.util.Arrays;
import java.util.List;

/**
 * The twelve emitter and particle values, readable as queries and, once published, as variables of
 * the same names. Other queries go to the owner's resolver.
 */
public final class ParticleQueries implements MolangQueryResolver {
    public static final int EMITTER_AGE = 0;
    public static final int EMITTER_LIFETIME = 1;
    public static final int EMITTER_RANDOM_1 = 2;
    public static final int PARTICLE_AGE = 6;
    public static final int PARTICLE_LIFETIME = 7;
    public static final int PARTICLE_RANDOM_1 = 8;
    public static final List<String> NAMES = List.of("emitter_age", "emitter_lifetime", "emitter_random_1",
            "emitter_random_2", "emitter_random_3", "emitter_random_4", "particle_age", "particle_lifetime",
            "particle_random_1", "particle_random_2", "particle_random_3", "particle_random_4");

    private final MolangScope scope;
    private final double[] values = new double[12];
    private final int[] querySlots = new int[12];
    private final int[] variableSlots = new int[12];
    private int minSlot = Integer.MAX_VALUE;
    private int maxSlot = -1;
    private int[] slotToIndex;
    private MolangQueryResolver parent = MolangQueryResolver.NONE;

    public ParticleQueries(MolangScope scope) {
        this.scope = scope;
        for (int i = 0; i < 12; i++) {
            querySlots[i] = scope.querySlot(NAMES.get(i));
            variableSlots[i] = scope.slot(MolangSymbols.VARIABLE, NAMES.get(i));
            minSlot = Math.min(minSlot, querySlots[i]);
            maxSlot = Math.max(maxSlot, querySlots[i]);
        }
        slotToIndex = new int[maxSlot - minSlot + 1];
        Arrays.fill(slotToIndex, -1);
        for (int i = 0; i < 12; i++) {
            slotToIndex[querySlots[i] - minSlot] = i;
        }
    }

    public void setParent(MolangQueryResolver resolver) {
        parent = resolver == null ? MolangQueryResolver.NONE : resolver;
    }

    public MolangQueryResolver parent() {
        return parent;
    }

    public double get(int index) {
        return values[index];
    }

    public void set(int index, double value) {
        values[index] = value;
    }

    /** Copies all twelve values into the scope's variables. */
    public void publishAll() {
        for (int i = 0; i < 12; i++) {
            scope.set(MolangSymbols.VARIABLE, variableSlots[i], values[i]);
        }
    }

    /** Copies the six particle values into the scope's variables. */
    public void publishParticle() {
        for (int i = PARTICLE_AGE; i < 12; i++) {
            scope.set(MolangSymbols.VARIABLE, variableSlots[i], values[i]);
        }
    }

    private int index(int slot) {
        int k = slot - minSlot;
        return k >= 0 && k < slotToIndex.length ? slotToIndex[k] : -1;
    }

    @Override
    public double query(int slot) {
        int i = index(slot);
        if (i >= 0) {
            return values[i];
        }
        return parent.knows(slot) ? parent.query(slot) : 0;
    }

    @Override
    public boolean knows(int slot) {
        return true;
    }
}
