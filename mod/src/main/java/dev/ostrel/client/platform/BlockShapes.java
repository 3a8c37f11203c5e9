package dev.ostrel.client.platform;

/** The collision shapes of the client's loaded level, for cosmetics that stand on the ground. */
public interface BlockShapes {
    /** A value that changes whenever the client's level changes (another world or dimension). */
    Object levelKey();

    /** Whether the chunk holding that block column is loaded. */
    boolean chunkLoaded(int blockX, int blockZ);

    /** The top of the block's collision shape within its cell (1 for a full block), or NaN when it has none. */
    double collisionTop(int x, int y, int z);

    BlockShapes NONE = new BlockShapes() {
        @Override
        public Object levelKey() {
            return "";
        }

        @Override
        public boolean chunkLoaded(int blockX, int blockZ) {
            return false;
        }

        @Override
        public double collisionTop(int x, int y, int z) {
            return Double.NaN;
        }
    };
}
