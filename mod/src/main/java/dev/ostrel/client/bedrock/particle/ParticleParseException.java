package dev.ostrel.client.bedrock.particle;

/** A particle effect file the engine refuses as a whole. */
public final class ParticleParseException extends RuntimeException {
    public ParticleParseException(String message) {
        super(message);
    }

    public ParticleParseException(String message, Throwable cause) {
        super(message, cause);
    }
}
