package dev.ostrel.client.cosmetics.data;

/** A cosmetic definition that cannot be used; the message is "source: text". */
public final class DefinitionException extends RuntimeException {
    public DefinitionException(String source, String text) {
        super(source + ": " + text);
    }
}
