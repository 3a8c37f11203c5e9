package dev.ostrel.client.molang;

import dev.ostrel.client.molang.MolangLexer.Kind;
import dev.ostrel.client.molang.MolangLexer.Token;
import dev.ostrel.client.molang.MolangNodes.Node;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/**
 * Compiles expression text into node trees bound to one symbol table and function registry.
 * Each distinct text is compiled once; the result is cached by its exact source.
 */
public final class MolangParser {
    public static final int MAX_LENGTH = 65536;
    public static final int MAX_DEPTH = 64;

    private static volatile MolangParser defaultParser;

    private final MolangSymbols symbols;
    private final MolangLibrary library;
    private final Map<String, MolangExpr> cache = new ConcurrentHashMap<>();

    public MolangParser(MolangSymbols symbols, MolangLibrary library) {
        this.symbols = symbols;
        this.library = library;
    }

    /** The process-wide parser all content compiles with. */
    public static MolangParser defaultParser() {
        MolangParser p = defaultParser;
        if (p == null) {
            synchronized (MolangParser.class) {
                p = defaultParser;
                if (p == null) {
                    p = new MolangParser(new MolangSymbols(), MolangLibrary.standard());
                    defaultParser = p;
                }
            }
        }
        return p;
    }

    public static MolangExpr parse(String source) {
        return defaultParser().compile(source);
    }

    public MolangSymbols symbols() {
        return symbols;
    }

    public MolangLibrary library() {
        return library;
    }

    public MolangScope newScope() {
        return new MolangScope(symbols);
    }

    public void clearCache() {
        cache.clear();
    }

    public int cacheSize() {
        return cache.size();
    }

    public MolangExpr compile(String source) {
        if (source == null || source.isBlank()) {
            return MolangExpr.ZERO;
        }
        if (source.length() > MAX_LENGTH) {
            throw new MolangParseException("expression is " + source.length() + " characters \u2014 the limit is "
                    + MAX_LENGTH, source.substring(0, 80), 0);
        }
        MolangExpr cached = cache.get(source);
        if (cached != null) {
            return cached;
        }
        List<Token> tokens = MolangLexer.lex(source);
        Compiler c = new Compiler(source, tokens, 0, tokens.size() - 1, null);
        Node root = c.program();
        MolangExpr expr = new MolangExpr(source, root);
        MolangExpr raced = cache.putIfAbsent(source, expr);
        return raced != null ? raced : expr;
    }

    /** Reads a function-library text ("ns.name(a, b) = body;" ...) and binds its functions. */
    public void defineFunctions(String text) {
        if (text == null || text.isBlank()) {
            return;
        }
        if (text.length() > MAX_LENGTH) {
            throw new MolangParseException("function library is " + text.length() + " characters \u2014 the limit is "
                    + MAX_LENGTH, text.substring(0, 80), 0);
        }
        List<Token> tokens = MolangLexer.lex(text);
        List<Definition> defs = new ArrayList<>();
        int i = 0;
        while (tokens.get(i).kind() != Kind.END) {
            Token nameTok = tokens.get(i);
            if (nameTok.kind() != Kind.IDENTIFIER) {
                throw new MolangParseException("expected a function name, found " + nameTok.describe(), text,
                        nameTok.start());
            }
            String name = nameTok.text();
            if (name.indexOf('.') < 0) {
                throw new MolangParseException("function '" + name + "' needs a namespace, e.g. ostrel." + name, text,
                        nameTok.start());
            }
            i = expectOp(tokens, i + 1, "(", text);
            List<String> args = new ArrayList<>();
            if (!tokens.get(i).is(")")) {
                while (true) {
                    Token a = tokens.get(i);
                    if (a.kind() != Kind.IDENTIFIER) {
                        throw new MolangParseException("expected an argument name, found " + a.describe(), text,
                                a.start());
                    }
                    args.add(argName(a, text));
                    i++;
                    if (tokens.get(i).is(",")) {
                        i++;
                        continue;
                    }
                    break;
                }
            }
            i = expectOp(tokens, i, ")", text);
            i = expectOp(tokens, i, "=", text);
            int bodyStart = i;
            int depth = 0;
            while (true) {
                Token t = tokens.get(i);
                if (t.kind() == Kind.END) {
                    if (depth > 0) {
                        throw new MolangParseException("unterminated function body", text, t.start());
                    }
                    break;
                }
                if (t.is("(") || t.is("{")) {
                    depth++;
                } else if (t.is(")") || t.is("}")) {
                    depth--;
                } else if (t.is(";") && depth <= 0) {
                    break;
                }
                i++;
            }
            if (i == bodyStart) {
                throw new MolangParseException("function '" + name + "' has an empty body", text,
                        tokens.get(i).start());
            }
            defs.add(new Definition(name, args, bodyStart, i, nameTok.start()));
            if (tokens.get(i).is(";")) {
                i++;
            }
        }

        // Declare every name first, so the bodies may call each other in any order.
        Map<String, MolangLibrary.Entry> declared = new LinkedHashMap<>();
        for (Definition d : defs) {
            MolangLibrary.Entry existing = library.get(d.name);
            if (existing != null && existing.defined && existing.min() == d.args.size()
                    && existing.max() == d.args.size()) {
                declared.put(d.name, existing);
            } else {
                declared.put(d.name, library.registerDefined(d.name, d.args.size()));
            }
        }
        Map<String, Node> bodies = new LinkedHashMap<>();
        Map<String, int[]> argSlots = new LinkedHashMap<>();
        Map<String, Set<String>> calls = new LinkedHashMap<>();
        for (Definition d : defs) {
            Set<String> called = new LinkedHashSet<>();
            Compiler c = new Compiler(text, tokens, d.bodyStart, d.bodyEnd, new FunctionContext(d.args, called));
            bodies.put(d.name, c.program());
            int[] slots = new int[d.args.size()];
            for (int k = 0; k < slots.length; k++) {
                slots[k] = symbols.slot(MolangSymbols.ARG, d.args.get(k));
            }
            argSlots.put(d.name, slots);
            called.retainAll(declared.keySet());
            calls.put(d.name, called);
        }
        for (Definition d : defs) {
            List<String> path = new ArrayList<>();
            if (cycle(d.name, calls, path, new LinkedHashSet<>())) {
                throw new MolangParseException("recursive function '" + path.get(path.size() - 1)
                        + "' \u2014 Molang has no recursion (" + String.join(" \u2192 ", path) + ")", text, 0);
            }
        }
        for (Definition d : defs) {
            declared.get(d.name).bind(new DefinedFunction(argSlots.get(d.name), bodies.get(d.name)));
        }
    }

    private static boolean cycle(String at, Map<String, Set<String>> calls, List<String> path, Set<String> onPath) {
        path.add(at);
        if (!onPath.add(at)) {
            return true;
        }
        for (String next : calls.getOrDefault(at, Set.of())) {
            if (cycle(next, calls, path, onPath)) {
                return true;
            }
        }
        onPath.remove(at);
        path.remove(path.size() - 1);
        return false;
    }

    private static String argName(Token a, String text) {
        String raw = a.text();
        int dot = raw.indexOf('.');
        if (dot < 0) {
            return raw;
        }
        String prefix = raw.substring(0, dot);
        String rest = raw.substring(dot + 1);
        if ((prefix.equals("a") || prefix.equals("arg")) && !rest.isEmpty()) {
            return rest;
        }
        throw new MolangParseException("argument names use the arg namespace: 'a." + rest + "' or a bare name",
                text, a.start());
    }

    private static int expectOp(List<Token> tokens, int i, String op, String text) {
        Token t = tokens.get(i);
        if (!t.is(op)) {
            throw new MolangParseException("expected '" + op + "', found " + t.describe(), text, t.start());
        }
        return i + 1;
    }

    private record Definition(String name, List<String> args, int bodyStart, int bodyEnd, int offset) {}

    private record FunctionContext(List<String> args, Set<String> calls) {}

    /** A function written in the language itself: its argument slots and body. */
    private static final class DefinedFunction implements MolangFunction {
        private final int[] argSlots;
        private final Node body;

        DefinedFunction(int[] argSlots, Node body) {
            this.argSlots = argSlots;
            this.body = body;
        }

        @Override
        public double call(MolangScope scope, double[] args, int offset, int count) {
            scope.saveArgs(argSlots);
            for (int k = 0; k < argSlots.length; k++) {
                scope.set(MolangSymbols.ARG, argSlots[k], k < count ? args[offset + k] : 0);
            }
            boolean outerReturning = scope.returning;
            double outerReturn = scope.returnValue;
            scope.returning = false;
            try {
                double v = body.eval(scope);
                if (scope.returning) {
                    v = scope.returnValue;
                }
                return v;
            } finally {
                scope.returning = outerReturning;
                scope.returnValue = outerReturn;
                scope.restoreArgs(argSlots);
            }
        }
    }

    /** Parses one token range into a node tree. */
    private final class Compiler {
        private final String source;
        private final List<Token> tokens;
        private final int end;
        private final FunctionContext function;
        private int pos;
        private int depth;

        Compiler(String source, List<Token> tokens, int start, int end, FunctionContext function) {
            this.source = source;
            this.tokens = tokens;
            this.pos = start;
            this.end = end;
            this.function = function;
        }

        private Token peek() {
            if (pos >= end) {
                Token last = tokens.get(Math.min(end, tokens.size() - 1));
                return new Token(Kind.END, "", 0, last.start());
            }
            return tokens.get(pos);
        }

        private Token next() {
            Token t = peek();
            if (pos < end) {
                pos++;
            }
            return t;
        }

        private MolangParseException error(String message, Token at) {
            return new MolangParseException(message, source, at.start());
        }

        private void expect(String op) {
            Token t = peek();
            if (!t.is(op)) {
                throw error("expected '" + op + "', found " + t.describe(), t);
            }
            next();
        }

        Node program() {
            Node node = statements(false);
            Token t = peek();
            if (t.kind() != Kind.END) {
                throw error("unexpected " + t.describe(), t);
            }
            return node;
        }

        /** Statements up to the end or a closing brace (not consumed). */
        private Node statements(boolean inBlock) {
            List<Node> list = new ArrayList<>();
            while (true) {
                while (peek().is(";")) {
                    next();
                }
                Token t = peek();
                if (t.kind() == Kind.END || t.is("}")) {
                    break;
                }
                boolean isIf = t.isWord("if");
                list.add(statement());
                Token after = peek();
                if (after.is(";")) {
                    continue;
                }
                if (after.kind() == Kind.END || after.is("}") || isIf) {
                    continue;
                }
                if (!startsStatement(after)) {
                    break;
                }
                throw error("expected ';' between statements, found " + after.describe(), after);
            }
            if (list.isEmpty()) {
                return MolangNodes.Constant.ZERO;
            }
            if (list.size() == 1) {
                return list.get(0);
            }
            return new MolangNodes.Block(list);
        }

        private boolean startsStatement(Token t) {
            return t.kind() == Kind.NUMBER || t.kind() == Kind.STRING || t.kind() == Kind.IDENTIFIER
                    || t.is("(") || t.is("{") || t.is("-") || t.is("!") || t.is("+");
        }

        private Node statement() {
            Token t = peek();
            if (t.isWord("if")) {
                return ifStatement();
            }
            if (t.isWord("return")) {
                next();
                Token after = peek();
                if (after.is(";") || after.is("}") || after.kind() == Kind.END) {
                    return new MolangNodes.Return(MolangNodes.Constant.ZERO);
                }
                return new MolangNodes.Return(expression(0));
            }
            return expression(0);
        }

        private Node ifStatement() {
            next(); // if
            expect("(");
            Node condition = expression(0);
            expect(")");
            Node then = requiredBlock();
            Node otherwise = null;
            if (peek().isWord("else")) {
                next();
                otherwise = peek().isWord("if") ? ifStatement() : requiredBlock();
            }
            if (condition.isConstant()) {
                if (MolangNodes.truth(condition.constantValue())) {
                    return then;
                }
                return otherwise == null ? MolangNodes.Constant.ZERO : otherwise;
            }
            return new MolangNodes.If(condition, then, otherwise);
        }

        private Node requiredBlock() {
            Token t = peek();
            if (!t.is("{")) {
                throw error("expected '{' after if/else, found " + t.describe(), t);
            }
            return block();
        }

        private Node block() {
            next(); // {
            enter(peek());
            Node body = statements(true);
            expect("}");
            depth--;
            return body;
        }

        private void enter(Token at) {
            if (++depth > MAX_DEPTH) {
                throw error("expression nests deeper than " + MAX_DEPTH + " levels", at);
            }
        }

        private int power(Token t) {
            if (t.kind() != Kind.OPERATOR) {
                return -1;
            }
            switch (t.text()) {
                case "=": return 2;
                case "?": return 4;
                case "??": return 6;
                case "||": return 8;
                case "&&": return 10;
                case "==": case "!=": return 12;
                case "<": case "<=": case ">": case ">=": return 14;
                case "+": case "-": return 16;
                case "*": case "/": return 18;
                default: return -1;
            }
        }

        private Node expression(int minPower) {
            enter(peek());
            Node left = unary();
            while (true) {
                Token op = peek();
                int p = power(op);
                if (p < 0 || p < minPower) {
                    break;
                }
                next();
                switch (op.text()) {
                    case "=":
                        left = assignment(left, op, expression(p));
                        break;
                    case "?": {
                        Node then = expression(0);
                        Node otherwise = MolangNodes.Constant.ZERO;
                        if (peek().is(":")) {
                            next();
                            otherwise = expression(p);
                        }
                        left = ternary(left, then, otherwise);
                        break;
                    }
                    case "??":
                        left = coalesce(left, expression(p + 1));
                        break;
                    case "||":
                        left = or(left, expression(p + 1));
                        break;
                    case "&&":
                        left = and(left, expression(p + 1));
                        break;
                    default:
                        left = binary(op.text(), left, expression(p + 1));
                }
            }
            depth--;
            return left;
        }

        private Node unary() {
            Token t = peek();
            if (t.is("-") || t.is("!") || t.is("+")) {
                next();
                enter(t);
                Node operand = unary();
                depth--;
                if (t.is("+")) {
                    return operand;
                }
                if (t.is("-")) {
                    return operand.isConstant() ? MolangNodes.Constant.of(-operand.constantValue())
                            : new MolangNodes.Negate(operand);
                }
                return operand.isConstant()
                        ? (MolangNodes.truth(operand.constantValue()) ? MolangNodes.Constant.ZERO : MolangNodes.Constant.ONE)
                        : new MolangNodes.Not(operand);
            }
            return operand();
        }

        private Node operand() {
            Token t = peek();
            switch (t.kind()) {
                case NUMBER:
                    next();
                    return MolangNodes.Constant.of(t.value());
                case STRING: {
                    next();
                    int n = symbols.internString(t.text());
                    return n < 0 ? new MolangNodes.UninternedString(t.text()) : MolangNodes.Constant.of(n);
                }
                case IDENTIFIER:
                    next();
                    if (peek().is("(")) {
                        return call(t);
                    }
                    return name(t);
                case OPERATOR:
                    if (t.is("(")) {
                        next();
                        Node inner = expression(0);
                        expect(")");
                        return inner;
                    }
                    if (t.is("{")) {
                        return block();
                    }
                    throw error("unexpected " + t.describe(), t);
                default:
                    throw error("unexpected " + t.describe(), t);
            }
        }

        private Node name(Token t) {
            String name = t.text();
            switch (name) {
                case "true":
                    return MolangNodes.Constant.ONE;
                case "false":
                    return MolangNodes.Constant.ZERO;
                case "pi":
                case "math.pi":
                    return MolangNodes.Constant.of(Math.PI);
                case "return":
                case "if":
                case "else":
                    throw error("'" + name + "' is not allowed here", t);
                default:
                    break;
            }
            int dot = name.indexOf('.');
            if (dot < 0) {
                throw error("unknown identifier '" + name + "' \u2014 names need a namespace (q./v./t./c./option./a.)", t);
            }
            if (name.endsWith(".")) {
                throw error("incomplete name '" + name + "'", t);
            }
            String prefix = name.substring(0, dot);
            String rest = name.substring(dot + 1);
            int ns = namespaceOf(prefix);
            if (ns < 0) {
                if (library.has(name)) {
                    throw error("'" + name + "' is a function \u2014 call it as " + name + "(\u2026)", t);
                }
                throw error("unknown namespace '" + prefix + "' in '" + name + "'", t);
            }
            if (ns == MolangSymbols.ARG && function != null && !function.args().contains(rest)) {
                throw error("argument 'a." + rest + "' is not declared by this function", t);
            }
            int slot = symbols.slot(ns, rest);
            if (slot < 0) {
                throw error(MolangSymbols.namespaceName(ns) + " namespace is full \u2014 " + MolangSymbols.MAX_NAMES
                        + " distinct names", t);
            }
            return ns == MolangSymbols.QUERY ? new MolangNodes.QueryRef(slot) : new MolangNodes.ValueRef(ns, slot);
        }

        private int namespaceOf(String prefix) {
            switch (prefix) {
                case "variable": case "v": return MolangSymbols.VARIABLE;
                case "context": case "c": return MolangSymbols.CONTEXT;
                case "option": return MolangSymbols.OPTION;
                case "temp": case "t": return MolangSymbols.TEMP;
                case "arg": case "a": return MolangSymbols.ARG;
                case "query": case "q": return MolangSymbols.QUERY;
                default: return -1;
            }
        }

        private Node call(Token nameTok) {
            String name = nameTok.text();
            next(); // (
            List<Node> args = new ArrayList<>();
            if (!peek().is(")")) {
                while (true) {
                    args.add(expression(0));
                    if (peek().is(",")) {
                        next();
                        continue;
                    }
                    break;
                }
            }
            expect(")");
            MolangLibrary.Entry entry = library.get(name);
            if (entry == null) {
                throw error("unknown function '" + name + "'", nameTok);
            }
            if (!entry.accepts(args.size())) {
                throw error("'" + name + "' takes " + entry.arityText() + " argument(s), got " + args.size(), nameTok);
            }
            if (function != null) {
                function.calls().add(name);
            }
            if (entry.pure() && args.stream().allMatch(Node::isConstant)) {
                MolangScope scratch = newScope();
                double[] values = new double[args.size()];
                for (int k = 0; k < values.length; k++) {
                    values[k] = args.get(k).constantValue();
                }
                return MolangNodes.Constant.of(entry.function().call(scratch, values, 0, values.length));
            }
            return new MolangNodes.Call(entry, args);
        }

        private Node assignment(Node left, Token op, Node value) {
            if (left instanceof MolangNodes.ValueRef ref) {
                if (ref.namespace == MolangSymbols.OPTION || ref.namespace == MolangSymbols.ARG) {
                    throw error("cannot assign to " + symbols.qualifiedName(ref.namespace, ref.slot), op);
                }
                return new MolangNodes.Assign(ref.namespace, ref.slot, value);
            }
            throw error("left side of '=' must be a variable, temp or context name", op);
        }

        private Node ternary(Node condition, Node then, Node otherwise) {
            if (condition.isConstant()) {
                return MolangNodes.truth(condition.constantValue()) ? then : otherwise;
            }
            return new MolangNodes.Ternary(condition, then, otherwise);
        }

        private Node coalesce(Node left, Node right) {
            if (left.isConstant()) {
                return Double.isNaN(left.constantValue()) ? right : left;
            }
            return new MolangNodes.Coalesce(left, right);
        }

        private Node and(Node left, Node right) {
            if (left.isConstant()) {
                if (!MolangNodes.truth(left.constantValue())) {
                    return MolangNodes.Constant.ZERO;
                }
                if (right.isConstant()) {
                    return MolangNodes.truth(right.constantValue()) ? MolangNodes.Constant.ONE : MolangNodes.Constant.ZERO;
                }
            }
            return new MolangNodes.And(left, right);
        }

        private Node or(Node left, Node right) {
            if (left.isConstant()) {
                if (MolangNodes.truth(left.constantValue())) {
                    return MolangNodes.Constant.ONE;
                }
                if (right.isConstant()) {
                    return MolangNodes.truth(right.constantValue()) ? MolangNodes.Constant.ONE : MolangNodes.Constant.ZERO;
                }
            }
            return new MolangNodes.Or(left, right);
        }

        private Node binary(String op, Node left, Node right) {
            int code;
            switch (op) {
                case "+": code = MolangNodes.ADD; break;
                case "-": code = MolangNodes.SUBTRACT; break;
                case "*": code = MolangNodes.MULTIPLY; break;
                case "/": code = MolangNodes.DIVIDE; break;
                case "==": code = MolangNodes.EQUAL; break;
                case "!=": code = MolangNodes.NOT_EQUAL; break;
                case "<": code = MolangNodes.LESS; break;
                case "<=": code = MolangNodes.LESS_EQUAL; break;
                case ">": code = MolangNodes.GREATER; break;
                default: code = MolangNodes.GREATER_EQUAL; break;
            }
            if (left.isConstant() && right.isConstant()) {
                return MolangNodes.Constant.of(MolangNodes.Binary.apply(code, left.constantValue(), right.constantValue()));
            }
            return new MolangNodes.Binary(code, left, right);
        }
    }
}
