package dev.ostrel.client.bedrock;

import dev.ostrel.client.molang.MolangQueryResolver;
import dev.ostrel.client.molang.MolangScope;
import java.util.HashMap;
import java.util.Map;

/** Query values set by hand, by name, for one scope. */
public final class FakeQueries implements MolangQueryResolver {
    private final MolangScope scope;
    private final Map<Integer, Double> values = new HashMap<>();

    public FakeQueries(MolangScope scope) {
        this.scope = scope;
        scope.setQueryResolver(this);
    }

    public FakeQueries set(String name, double value) {
        values.put(scope.querySlot(name), value);
        return this;
    }

    @Override
    public double query(int slot) {
        return values.getOrDefault(slot, 0.0);
    }

    @Override
    public boolean knows(int slot) {
        return values.containsKey(slot);
    }
}
