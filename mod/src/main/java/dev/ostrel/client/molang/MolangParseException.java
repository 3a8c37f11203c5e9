package dev.ostrel.client.molang;

/** A compile or library-definition failure with the place it happened. */
public final class MolangParseException extends RuntimeException {
    private final String detail;
    private final String source;
    private final int offset;

    public MolangParseException(String detail, String source, int offset) {
        super(detail, null, false, false);
        this.detail = detail;
        this.source = source == null ? "" : source;
        this.offset = Math.max(0, offset);
    }

    /** The message without the position. */
    public String detail() {
        return detail;
    }

    public String source() {
        return source;
    }

    public int offset() {
        return offset;
    }

    @Override
    public String getMessage() {
        int from = Math.max(0, Math.min(offset, source.length()) - 20);
        int to = Math.min(source.length(), offset + 20);
        String excerpt = source.substring(from, to).replace('\r', ' ').replace('\n', ' ').replace('\t', ' ');
        return detail + " (at offset " + offset + ": \u2026" + excerpt + "\u2026)";
    }

    public int line() {
        int line = 1;
        int end = Math.min(offset, source.length());
        for (int i = 0; i < end; i++) {
            if (source.charAt(i) == '\n') {
                line++;
            }
        }
        return line;
    }

    public int column() {
        int end = Math.min(offset, source.length());
        int lineStart = source.lastIndexOf('\n', end - 1) + 1;
        return offset - lineStart + 1;
    }
}
