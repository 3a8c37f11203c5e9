package net.minecraft.server.packs.repository;

import java.util.Collection;

public class PackRepository {
    PackRepository() {}

    public void reload() {}

    public Collection<Pack> getAvailablePacks() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Collection<Pack> getSelectedPacks() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void setSelected(Collection<String> ids) {}
}
