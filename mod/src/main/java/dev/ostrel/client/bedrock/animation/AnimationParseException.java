package dev.ostrel.client.bedrock.animation;

/** An animation file or state machine the engine refuses; nothing of it is loaded. */
public final class AnimationParseException extends RuntimeException {
    public AnimationParseException(String message) {
        super(message);
    }

    public AnimationParseException(String message, Throwable cause) {
        super(message, cause);
    }
}
