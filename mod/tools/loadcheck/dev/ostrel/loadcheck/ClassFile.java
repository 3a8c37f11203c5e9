package dev.ostrel.loadcheck;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * What the load check needs from one class file: its name, super class and interfaces, its methods,
 * the annotations on the class and on each method (with their element values), and every class the
 * file refers to through its constant pool and descriptors. Names are internal names ("a/b/C").
 */
public final class ClassFile {
    public static final int ACC_INTERFACE = 0x0200;
    public static final int ACC_SYNTHETIC = 0x1000;

    /** One annotation: its type (internal name) and its elements; arrays are lists, classes internal names. */
    public record Annotation(String type, Map<String, Object> values) {}

    /**
     * One step of a method's code that the load check reads: a string constant pushed (string set) or a
     * method invoked (owner, name and descriptor set), in the order the code holds them.
     */
    public record Step(String string, String owner, String name, String descriptor) {
        public boolean isString() {
            return string != null;
        }
    }

    /** A method: access flags, name, descriptor, annotations and the string pushes and calls of its code. */
    public record Method(int access, String name, String descriptor, List<Annotation> annotations, List<Step> steps) {
        public boolean has(String annotationType) {
            return annotations.stream().anyMatch(a -> a.type().equals(annotationType));
        }
    }

    public final int access;
    public final String name;
    public final String superName;
    public final List<String> interfaces;
    public final List<Method> methods;
    public final List<Annotation> annotations;
    public final Set<String> referencedClasses;

    private final Object[] pool;
    private final Set<String> refs = new LinkedHashSet<>();

    private ClassFile(byte[] bytes) throws IOException {
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(bytes));
        if (in.readInt() != 0xCAFEBABE) {
            throw new IOException("not a class file");
        }
        in.readUnsignedShort();
        in.readUnsignedShort();
        int count = in.readUnsignedShort();
        pool = new Object[count];
        List<Integer> classEntries = new ArrayList<>();
        List<Integer> descriptorEntries = new ArrayList<>();
        for (int i = 1; i < count; i++) {
            int tag = in.readUnsignedByte();
            switch (tag) {
                case 1 -> pool[i] = in.readUTF();
                case 3, 4 -> in.readInt();
                case 5, 6 -> {
                    in.readLong();
                    i++;
                }
                case 7 -> {
                    pool[i] = new int[] {in.readUnsignedShort()};
                    classEntries.add(i);
                }
                case 8 -> pool[i] = new StringConstant(in.readUnsignedShort());
                case 16, 19, 20 -> {
                    int index = in.readUnsignedShort();
                    if (tag == 16) {
                        descriptorEntries.add(index);
                    }
                }
                case 10, 11 -> pool[i] = new MemberRef(in.readUnsignedShort(), in.readUnsignedShort());
                case 9, 18, 17 -> {
                    in.readUnsignedShort();
                    in.readUnsignedShort();
                }
                case 12 -> {
                    int nameIndex = in.readUnsignedShort();
                    int descIndex = in.readUnsignedShort();
                    pool[i] = new NameAndType(nameIndex, descIndex);
                    descriptorEntries.add(descIndex);
                }
                case 15 -> {
                    in.readUnsignedByte();
                    in.readUnsignedShort();
                }
                default -> throw new IOException("bad constant pool tag " + tag);
            }
        }
        for (int i : classEntries) {
            String n = utf(((int[]) pool[i])[0]);
            if (n.startsWith("[")) {
                descriptor(n);
            } else {
                refs.add(n);
            }
        }
        for (int i : descriptorEntries) {
            descriptor(utf(i));
        }
        access = in.readUnsignedShort();
        name = className(in.readUnsignedShort());
        int superIndex = in.readUnsignedShort();
        superName = superIndex == 0 ? null : className(superIndex);
        List<String> ifaces = new ArrayList<>();
        for (int n = in.readUnsignedShort(); n > 0; n--) {
            ifaces.add(className(in.readUnsignedShort()));
        }
        interfaces = List.copyOf(ifaces);
        for (int n = in.readUnsignedShort(); n > 0; n--) {
            in.readUnsignedShort();
            in.readUnsignedShort();
            descriptor(utf(in.readUnsignedShort()));
            attributes(in);
        }
        List<Method> ms = new ArrayList<>();
        for (int n = in.readUnsignedShort(); n > 0; n--) {
            int macc = in.readUnsignedShort();
            String mname = utf(in.readUnsignedShort());
            String mdesc = utf(in.readUnsignedShort());
            descriptor(mdesc);
            List<Step> steps = new ArrayList<>();
            List<Annotation> found = attributes(in, steps);
            ms.add(new Method(macc, mname, mdesc, found, List.copyOf(steps)));
        }
        methods = List.copyOf(ms);
        annotations = attributes(in);
        refs.remove(name);
        referencedClasses = Set.copyOf(refs);
    }

    public static ClassFile read(byte[] bytes) throws IOException {
        try {
            return new ClassFile(bytes);
        } catch (RuntimeException e) {
            throw new IOException("malformed class file: " + e, e);
        }
    }

    public Annotation annotation(String type) {
        return annotations.stream().filter(a -> a.type().equals(type)).findFirst().orElse(null);
    }

    public boolean isInterface() {
        return (access & ACC_INTERFACE) != 0;
    }

    private String utf(int index) {
        return (String) pool[index];
    }

    private String className(int index) {
        return utf(((int[]) pool[index])[0]);
    }

    /** Adds the classes named in a field or method descriptor. */
    private void descriptor(String d) {
        int i = 0;
        while (i < d.length()) {
            if (d.charAt(i) == 'L') {
                int end = d.indexOf(';', i);
                if (end < 0) {
                    return;
                }
                refs.add(d.substring(i + 1, end));
                i = end + 1;
            } else {
                i++;
            }
        }
    }

    private record StringConstant(int utf) {}

    private record MemberRef(int owner, int nameAndType) {}

    private record NameAndType(int name, int descriptor) {}

    private List<Annotation> attributes(DataInputStream in) throws IOException {
        return attributes(in, null);
    }

    /** Reads attributes, keeping the annotations; with steps set, a Code attribute's steps go there. */
    private List<Annotation> attributes(DataInputStream in, List<Step> steps) throws IOException {
        List<Annotation> found = new ArrayList<>();
        for (int n = in.readUnsignedShort(); n > 0; n--) {
            String attr = utf(in.readUnsignedShort());
            int length = in.readInt();
            if (attr.equals("RuntimeVisibleAnnotations") || attr.equals("RuntimeInvisibleAnnotations")) {
                for (int k = in.readUnsignedShort(); k > 0; k--) {
                    found.add(annotation(in));
                }
            } else if (attr.equals("Code") && steps != null) {
                byte[] body = new byte[length];
                in.readFully(body);
                DataInputStream code = new DataInputStream(new ByteArrayInputStream(body));
                code.readUnsignedShort();
                code.readUnsignedShort();
                byte[] bytecode = new byte[code.readInt()];
                code.readFully(bytecode);
                steps(bytecode, steps);
            } else {
                in.skipNBytes(length);
            }
        }
        return found;
    }

    /** Walks the instructions, noting each string constant pushed and each method invoked. */
    private void steps(byte[] code, List<Step> steps) throws IOException {
        int pc = 0;
        while (pc < code.length) {
            int op = code[pc] & 0xff;
            switch (op) {
                case 0x12 -> stringOrNot(code[pc + 1] & 0xff, steps);
                case 0x13 -> stringOrNot(u2(code, pc + 1), steps);
                case 0xb6, 0xb7, 0xb8, 0xb9 -> {
                    MemberRef ref = (MemberRef) pool[u2(code, pc + 1)];
                    NameAndType nt = (NameAndType) pool[ref.nameAndType()];
                    steps.add(new Step(null, className(ref.owner()), utf(nt.name()), utf(nt.descriptor())));
                }
                default -> {
                }
            }
            pc += length(code, pc, op);
        }
    }

    private void stringOrNot(int index, List<Step> steps) {
        if (pool[index] instanceof StringConstant s) {
            steps.add(new Step(utf(s.utf()), null, null, null));
        }
    }

    private static int u2(byte[] code, int at) {
        return ((code[at] & 0xff) << 8) | (code[at + 1] & 0xff);
    }

    private static int s4(byte[] code, int at) {
        return ((code[at] & 0xff) << 24) | ((code[at + 1] & 0xff) << 16) | ((code[at + 2] & 0xff) << 8)
                | (code[at + 3] & 0xff);
    }

    /** The length in bytes of the instruction at pc. */
    private static int length(byte[] code, int pc, int op) throws IOException {
        if (op == 0xaa || op == 0xab) {
            int at = pc + 1 + ((4 - (pc + 1) % 4) % 4);
            if (op == 0xaa) {
                int low = s4(code, at + 4);
                int high = s4(code, at + 8);
                return at - pc + 12 + 4 * (high - low + 1);
            }
            return at - pc + 8 + 8 * s4(code, at + 4);
        }
        if (op == 0xc4) {
            return (code[pc + 1] & 0xff) == 0x84 ? 6 : 4;
        }
        if (op == 0x10 || op == 0x12 || (op >= 0x15 && op <= 0x19) || (op >= 0x36 && op <= 0x3a) || op == 0xa9
                || op == 0xbc) {
            return 2;
        }
        if (op == 0x11 || op == 0x13 || op == 0x14 || op == 0x84 || (op >= 0x99 && op <= 0xa8)
                || (op >= 0xb2 && op <= 0xb8) || op == 0xbb || op == 0xbd || op == 0xc0 || op == 0xc1
                || op == 0xc6 || op == 0xc7) {
            return 3;
        }
        if (op == 0xc5) {
            return 4;
        }
        if (op == 0xb9 || op == 0xba || op == 0xc8 || op == 0xc9) {
            return 5;
        }
        if (op > 0xc9) {
            throw new IOException("bad opcode " + op);
        }
        return 1;
    }

    private Annotation annotation(DataInputStream in) throws IOException {
        String type = utf(in.readUnsignedShort());
        descriptor(type);
        Map<String, Object> values = new LinkedHashMap<>();
        for (int n = in.readUnsignedShort(); n > 0; n--) {
            String key = utf(in.readUnsignedShort());
            values.put(key, elementValue(in));
        }
        return new Annotation(type.substring(1, type.length() - 1), values);
    }

    private Object elementValue(DataInputStream in) throws IOException {
        int tag = in.readUnsignedByte();
        switch (tag) {
            case 's' -> {
                return utf(in.readUnsignedShort());
            }
            case 'B', 'C', 'D', 'F', 'I', 'J', 'S', 'Z' -> {
                in.readUnsignedShort();
                return tag;
            }
            case 'e' -> {
                String type = utf(in.readUnsignedShort());
                descriptor(type);
                return utf(in.readUnsignedShort());
            }
            case 'c' -> {
                String d = utf(in.readUnsignedShort());
                descriptor(d);
                return d.startsWith("L") ? d.substring(1, d.length() - 1) : d;
            }
            case '@' -> {
                return annotation(in);
            }
            case '[' -> {
                List<Object> list = new ArrayList<>();
                for (int n = in.readUnsignedShort(); n > 0; n--) {
                    list.add(elementValue(in));
                }
                return list;
            }
            default -> throw new IOException("bad annotation element tag " + (char) tag);
        }
    }
}
