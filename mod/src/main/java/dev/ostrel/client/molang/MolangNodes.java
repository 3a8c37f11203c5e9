package dev.ostrel.client.molang;

import java.util.List;

/** The node types of compiled expressions. */
public final class MolangNodes {
    public static final int ADD = 0;
    public static final int SUBTRACT = 1;
    public static final int MULTIPLY = 2;
    public static final int DIVIDE = 3;
    public static final int EQUAL = 4;
    public static final int NOT_EQUAL = 5;
    public static final int LESS = 6;
    public static final int LESS_EQUAL = 7;
    public static final int GREATER = 8;
    public static final int GREATER_EQUAL = 9;

    private MolangNodes() {}

    static boolean truth(double v) {
        return v != 0; // NaN != 0 is true
    }

    public abstract static class Node {
        public abstract double eval(MolangScope s);

        public boolean isConstant() {
            return false;
        }

        public double constantValue() {
            throw new IllegalStateException("not a constant");
        }
    }

    /** A name whose presence the coalescing operator can test. */
    abstract static class NameNode extends Node {
        abstract boolean present(MolangScope s);
    }

    public static final class Constant extends Node {
        static final Constant ZERO = new Constant(0);
        static final Constant ONE = new Constant(1);
        final double value;

        private Constant(double value) {
            this.value = value;
        }

        static Constant of(double v) {
            if (v == 0 && 1 / v > 0) {
                return ZERO;
            }
            if (v == 1) {
                return ONE;
            }
            return new Constant(v);
        }

        @Override
        public double eval(MolangScope s) {
            return value;
        }

        @Override
        public boolean isConstant() {
            return true;
        }

        @Override
        public double constantValue() {
            return value;
        }
    }

    static final class ValueRef extends NameNode {
        final int namespace;
        final int slot;

        ValueRef(int namespace, int slot) {
            this.namespace = namespace;
            this.slot = slot;
        }

        @Override
        public double eval(MolangScope s) {
            double[] v = s.values(namespace);
            return slot < v.length ? v[slot] : 0;
        }

        @Override
        boolean present(MolangScope s) {
            boolean[] p = s.present(namespace);
            return slot < p.length && p[slot];
        }
    }

    static final class QueryRef extends NameNode {
        final int slot;

        QueryRef(int slot) {
            this.slot = slot;
        }

        @Override
        public double eval(MolangScope s) {
            return s.query(slot);
        }

        @Override
        boolean present(MolangScope s) {
            return s.queryKnown(slot);
        }
    }

    /** A string literal that did not fit in the full string table. */
    static final class UninternedString extends Node {
        final String text;

        UninternedString(String text) {
            this.text = text;
        }

        @Override
        public double eval(MolangScope s) {
            MolangLog.warnOnce("symbols:strings-full",
                    "Molang: string table is full (4096) \u2014 '" + text + "' is not interned");
            return -1;
        }
    }

    static final class Assign extends Node {
        final int namespace;
        final int slot;
        final Node value;

        Assign(int namespace, int slot, Node value) {
            this.namespace = namespace;
            this.slot = slot;
            this.value = value;
        }

        @Override
        public double eval(MolangScope s) {
            double v = value.eval(s);
            s.set(namespace, slot, v);
            return v;
        }
    }

    static final class Binary extends Node {
        final int op;
        final Node left;
        final Node right;

        Binary(int op, Node left, Node right) {
            this.op = op;
            this.left = left;
            this.right = right;
        }

        @Override
        public double eval(MolangScope s) {
            double a = left.eval(s);
            double b = right.eval(s);
            return apply(op, a, b);
        }

        static double apply(int op, double a, double b) {
            switch (op) {
                case ADD: return a + b;
                case SUBTRACT: return a - b;
                case MULTIPLY: return a * b;
                case DIVIDE: return b == 0 ? 0 : a / b;
                case EQUAL: return a == b ? 1 : 0;
                case NOT_EQUAL: return a != b ? 1 : 0;
                case LESS: return a < b ? 1 : 0;
                case LESS_EQUAL: return a <= b ? 1 : 0;
                case GREATER: return a > b ? 1 : 0;
                case GREATER_EQUAL: return a >= b ? 1 : 0;
                default: throw new IllegalArgumentException("operator " + op);
            }
        }
    }

    static final class And extends Node {
        final Node left;
        final Node right;

        And(Node left, Node right) {
            this.left = left;
            this.right = right;
        }

        @Override
        public double eval(MolangScope s) {
            return truth(left.eval(s)) && truth(right.eval(s)) ? 1 : 0;
        }
    }

    static final class Or extends Node {
        final Node left;
        final Node right;

        Or(Node left, Node right) {
            this.left = left;
            this.right = right;
        }

        @Override
        public double eval(MolangScope s) {
            return truth(left.eval(s)) || truth(right.eval(s)) ? 1 : 0;
        }
    }

    static final class Not extends Node {
        final Node operand;

        Not(Node operand) {
            this.operand = operand;
        }

        @Override
        public double eval(MolangScope s) {
            return truth(operand.eval(s)) ? 0 : 1;
        }
    }

    static final class Negate extends Node {
        final Node operand;

        Negate(Node operand) {
            this.operand = operand;
        }

        @Override
        public double eval(MolangScope s) {
            return -operand.eval(s);
        }
    }

    static final class Ternary extends Node {
        final Node condition;
        final Node then;
        final Node otherwise;

        Ternary(Node condition, Node then, Node otherwise) {
            this.condition = condition;
            this.then = then;
            this.otherwise = otherwise;
        }

        @Override
        public double eval(MolangScope s) {
            return truth(condition.eval(s)) ? then.eval(s) : otherwise.eval(s);
        }
    }

    static final class Coalesce extends Node {
        final Node left;
        final Node right;

        Coalesce(Node left, Node right) {
            this.left = left;
            this.right = right;
        }

        @Override
        public double eval(MolangScope s) {
            if (left instanceof NameNode name) {
                return name.present(s) ? left.eval(s) : right.eval(s);
            }
            double v = left.eval(s);
            return Double.isNaN(v) ? right.eval(s) : v;
        }
    }

    static final class If extends Node {
        final Node condition;
        final Node then;
        final Node otherwise; // null when there is no else

        If(Node condition, Node then, Node otherwise) {
            this.condition = condition;
            this.then = then;
            this.otherwise = otherwise;
        }

        @Override
        public double eval(MolangScope s) {
            if (truth(condition.eval(s))) {
                return then.eval(s);
            }
            return otherwise == null ? 0 : otherwise.eval(s);
        }
    }

    static final class Block extends Node {
        final Node[] statements;

        Block(List<Node> statements) {
            this.statements = statements.toArray(new Node[0]);
        }

        @Override
        public double eval(MolangScope s) {
            double v = 0;
            for (Node statement : statements) {
                v = statement.eval(s);
                if (s.returning) {
                    return s.returnValue;
                }
            }
            return v;
        }
    }

    static final class Return extends Node {
        final Node value;

        Return(Node value) {
            this.value = value;
        }

        @Override
        public double eval(MolangScope s) {
            double v = value.eval(s);
            s.returning = true;
            s.returnValue = v;
            return v;
        }
    }

    static final class Call extends Node {
        final MolangLibrary.Entry entry;
        final Node[] args;

        Call(MolangLibrary.Entry entry, List<Node> args) {
            this.entry = entry;
            this.args = args.toArray(new Node[0]);
        }

        @Override
        public double eval(MolangScope s) {
            int base = s.argTop;
            for (Node arg : args) {
                s.pushArg(arg.eval(s));
            }
            try {
                return entry.function().call(s, s.argStack, base, args.length);
            } finally {
                s.argTop = base;
            }
        }
    }
}
