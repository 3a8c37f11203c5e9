package dev.ostrel.client.bedrock.physics;

/** A physics block that cannot be read or bound to its model; the cosmetic carrying it is refused. */
public final class PhysicsParseException extends RuntimeException {
    public PhysicsParseException(String message) {
        super(message);
    }

    public PhysicsParseException(String message, Throwable cause) {
        super(message, cause);
    }
}
