package dev.ostrel.client.molang;

/** Answers the query namespace of a scope, by slot number. */
public interface MolangQueryResolver {
    double query(int slot);

    default boolean knows(int slot) {
        return true;
    }

    /** The resolver that knows no query. */
    MolangQueryResolver NONE = new MolangQueryResolver() {
        @Override
        public double query(int slot) {
            return 0;
        }

        @Override
        public boolean knows(int slot) {
            return false;
        }
    };
}
