package dev.ostrel.client.molang;

import java.util.ArrayList;
import java.util.List;

/** Cuts expression text into tokens. */
public final class MolangLexer {
    public enum Kind { NUMBER, STRING, IDENTIFIER, OPERATOR, END }

    /** One token: its kind, text (operator or name or string content), number value and start offset. */
    public record Token(Kind kind, String text, double value, int start) {
        boolean is(String op) {
            return kind == Kind.OPERATOR && text.equals(op);
        }

        boolean isWord(String word) {
            return kind == Kind.IDENTIFIER && text.equals(word);
        }

        /** How the token reads in messages. */
        String describe() {
            switch (kind) {
                case NUMBER:
                    return value == Math.rint(value) && Math.abs(value) < 1e15
                            ? Long.toString((long) value) : Double.toString(value);
                case STRING:
                    return "'" + text + "'";
                case END:
                    return "end of expression";
                default:
                    return text;
            }
        }
    }

    private static final String[] OPERATORS = {
        "??", "==", "!=", "<=", ">=", "&&", "||", "+", "-", "*", "/", "(", ")", "{", "}", ",", ";", "?", ":", "=",
        "<", ">", "!"
    };

    private MolangLexer() {}

    public static List<Token> lex(String text) {
        List<Token> tokens = new ArrayList<>();
        int n = text.length();
        int i = 0;
        while (true) {
            // white space and comments
            while (i < n) {
                char c = text.charAt(i);
                if (Character.isWhitespace(c)) {
                    i++;
                } else if (c == '#' || (c == '/' && i + 1 < n && text.charAt(i + 1) == '/')) {
                    while (i < n && text.charAt(i) != '\n') {
                        i++;
                    }
                } else if (c == '/' && i + 1 < n && text.charAt(i + 1) == '*') {
                    int close = text.indexOf("*/", i + 2);
                    if (close < 0) {
                        throw new MolangParseException("unterminated block comment", text, i);
                    }
                    i = close + 2;
                } else {
                    break;
                }
            }
            if (i >= n) {
                tokens.add(new Token(Kind.END, "", 0, n));
                return tokens;
            }
            char c = text.charAt(i);
            int start = i;
            if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(text.charAt(i + 1)))) {
                while (i < n && isDigit(text.charAt(i))) {
                    i++;
                }
                if (i < n && text.charAt(i) == '.') {
                    i++;
                    while (i < n && isDigit(text.charAt(i))) {
                        i++;
                    }
                }
                if (i < n && (text.charAt(i) == 'e' || text.charAt(i) == 'E')) {
                    int j = i + 1;
                    if (j < n && (text.charAt(j) == '+' || text.charAt(j) == '-')) {
                        j++;
                    }
                    if (j < n && isDigit(text.charAt(j))) {
                        while (j < n && isDigit(text.charAt(j))) {
                            j++;
                        }
                        i = j;
                    }
                }
                String num = text.substring(start, i);
                double value;
                try {
                    value = Double.parseDouble(num);
                } catch (NumberFormatException e) {
                    throw new MolangParseException("malformed number '" + num + "'", text, start);
                }
                tokens.add(new Token(Kind.NUMBER, num, value, start));
            } else if (c == '\'' || c == '"') {
                int close = text.indexOf(c, i + 1);
                if (close < 0) {
                    throw new MolangParseException("unterminated string literal", text, start);
                }
                tokens.add(new Token(Kind.STRING, text.substring(i + 1, close), 0, start));
                i = close + 1;
            } else if (Character.isLetter(c) || c == '_') {
                while (i < n && (Character.isLetterOrDigit(text.charAt(i)) || text.charAt(i) == '_'
                        || text.charAt(i) == '.')) {
                    i++;
                }
                tokens.add(new Token(Kind.IDENTIFIER, text.substring(start, i), 0, start));
            } else {
                String op = null;
                for (String candidate : OPERATORS) {
                    if (text.startsWith(candidate, i)) {
                        op = candidate;
                        break;
                    }
                }
                if (op == null) {
                    throw new MolangParseException("unexpected character '" + c + "'", text, start);
                }
                tokens.add(new Token(Kind.OPERATOR, op, 0, start));
                i += op.length();
            }
        }
    }

    private static boolean isDigit(char c) {
        return c >= '0' && c <= '9';
    }
}
