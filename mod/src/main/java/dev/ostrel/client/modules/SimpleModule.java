package dev.ostrel.client.modules;

import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import java.util.List;

/** A module whose behaviour lives in the hooks and services that read its switch and options. */
public final class SimpleModule extends Module {
    private final List<ModuleOption> opts;

    public SimpleModule(String id, String name, String description, ModuleOption... options) {
        super(id, name, description);
        this.opts = List.of(options);
    }

    @Override
    protected List<ModuleOption> options() {
        return opts;
    }
}
