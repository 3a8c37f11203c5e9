package dev.ostrel.client.cosmetics.particle;

/** The particle types cosmetics emit. */
public final class CosmeticParticles {
    private CosmeticParticles() {}

    /** The particle type ids this mod registers. */
    public static final java.util.List<String> TYPES = java.util.List.of("brunde:droplet", "brunde:spark", "brunde:mote",
            "brunde:puff");
    private static volatile int registered;

    /** Registers the particle types with the game; an id the game already holds is skipped. */
    public static void register(dev.ostrel.client.platform.ParticleRegistry types) {
        int n = 0;
        for (String id : TYPES) {
            if (types.register(id)) {
                n++;
            }
        }
        registered = n;
    }

    public static int registered() {
        return registered;
    }
}
