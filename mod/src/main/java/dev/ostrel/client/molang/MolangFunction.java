package dev.ostrel.client.molang;

/** A callable function: its arguments are {@code args[offset] .. args[offset + count - 1]}. */
@FunctionalInterface
public interface MolangFunction {
    double call(MolangScope scope, double[] args, int offset, int count);
}
