package net.minecraft.core;

import java.util.AbstractList;
import java.util.List;

/** A fixed list that holds no null. */
public class NonNullList<E> extends AbstractList<E> {
    private final List<E> items;

    NonNullList(List<E> items) {
        this.items = List.copyOf(items);
    }

    @Override
    public E get(int index) {
        return items.get(index);
    }

    @Override
    public int size() {
        return items.size();
    }
}
