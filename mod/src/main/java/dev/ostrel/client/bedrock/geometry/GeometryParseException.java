package dev.ostrel.client.bedrock.geometry;

/** A geometry file or model the engine refuses; the message names the file, geometry and element. */
public final class GeometryParseException extends RuntimeException {
    public GeometryParseException(String message) {
        super(message);
    }

    public GeometryParseException(String message, Throwable cause) {
        super(message, cause);
    }
}
