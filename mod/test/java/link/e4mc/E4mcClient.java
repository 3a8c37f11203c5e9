package link.e4mc;

/** Test double of the hosting mod's client class: just its public session field. */
public final class E4mcClient {
    private E4mcClient() {}

    public static QuiclimeSession session;
}
