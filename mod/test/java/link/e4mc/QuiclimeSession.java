package link.e4mc;

/** Test double of the hosting mod's session: just its public state field. */
public final class QuiclimeSession {
    public enum State { STARTING, STARTED, STOPPED }

    public State state = State.STARTING;
}
