package net.minecraft.core;

import java.util.AbstractList;

public class NonNullList<E> extends AbstractList<E> {
    NonNullList() {}

    @Override
    public E get(int index) {
        throw new UnsupportedOperationException("compile-only");
    }

    @Override
    public int size() {
        throw new UnsupportedOperationException("compile-only");
    }
}
