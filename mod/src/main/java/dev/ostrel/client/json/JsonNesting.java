package dev.ostrel.client.json;

import com.google.gson.stream.JsonReader;
import com.google.gson.stream.JsonToken;
import java.io.IOException;
import java.io.StringReader;

/**
 * Depth of a JSON text's arrays and objects, found before it is parsed into a tree. The tree
 * parser recurses once per level, so a hostile file nested thousands deep would overflow the
 * stack; readers of outside files check the depth first and refuse such a text as broken. The scan
 * uses the same lenient streaming reader as the tree parser, so strings, comments and unquoted
 * names are read exactly as the parser will read them, without recursion.
 */
public final class JsonNesting {
    private JsonNesting() {}

    /** Deeper than any document the mod reads, far shallower than what strains the stack. */
    public static final int MAX_DEPTH = 64;

    /**
     * Whether no array or object in the text lies deeper than {@code max} levels. A syntax error
     * ends the scan with true: the parser then fails at the same place, no deeper.
     */
    public static boolean within(String text, int max) {
        try (JsonReader r = new JsonReader(new StringReader(text))) {
            r.setLenient(true);
            int depth = 0;
            while (true) {
                JsonToken t = r.peek();
                switch (t) {
                    case BEGIN_ARRAY, BEGIN_OBJECT -> {
                        if (++depth > max) {
                            return false;
                        }
                        if (t == JsonToken.BEGIN_ARRAY) {
                            r.beginArray();
                        } else {
                            r.beginObject();
                        }
                    }
                    case END_ARRAY -> {
                        depth--;
                        r.endArray();
                    }
                    case END_OBJECT -> {
                        depth--;
                        r.endObject();
                    }
                    case NAME -> r.nextName();
                    case END_DOCUMENT -> {
                        return true;
                    }
                    default -> {
                        r.skipValue();
                        if (depth == 0) {
                            return true;
                        }
                    }
                }
                if (depth == 0) {
                    return true;
                }
            }
        } catch (IOException | RuntimeException e) {
            return true;
        }
    }

    /** Throws {@link IllegalArgumentException} naming the limit when the text nests deeper than {@link #MAX_DEPTH}. */
    public static void check(String text) {
        if (!within(text, MAX_DEPTH)) {
            throw new IllegalArgumentException("JSON nests deeper than " + MAX_DEPTH + " levels");
        }
    }
}
