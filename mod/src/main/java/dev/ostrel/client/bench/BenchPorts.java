package dev.ostrel.client.bench;

/** Holder of the installed {@link BenchGame}; none until the game installs one. */
public final class BenchPorts {
    private static volatile BenchGame game;

    private BenchPorts() {}

    public static void install(BenchGame g) {
        game = g;
    }

    public static BenchGame get() {
        return game;
    }
}
