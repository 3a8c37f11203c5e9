package dev.ostrel.client.hook;

import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * Whether a listed hook class does its work on this game, read from the hook class's own bytes: a hook
 * class with an injection that calls {@link HookGuard#unported} attaches but leaves that work undone. The
 * bytes are read as a resource, never loaded as a class (a hook class must not be loaded before the hook
 * system applies it).
 */
public final class HookBindings {
    private static final String[] PACKAGES = {"dev/ostrel/client/mixin/", "dev/ostrel/client/mixin/compat/"};
    private static final String GUARD = "dev/ostrel/client/hook/HookGuard";
    private static final String UNPORTED = "unported";
    private static final Map<String, Boolean> BOUND = new ConcurrentHashMap<>();

    private HookBindings() {}

    /**
     * True when the hook class of that simple name is in the jar and none of its injections calls
     * {@link HookGuard#unported}; false when it is missing, unreadable, or leaves an injection unbound.
     */
    public static boolean bound(String hook) {
        return BOUND.computeIfAbsent(hook, HookBindings::readBound);
    }

    private static boolean readBound(String hook) {
        ClassLoader loader = HookBindings.class.getClassLoader();
        for (String pkg : PACKAGES) {
            try (InputStream in = loader.getResourceAsStream(pkg + hook + ".class")) {
                if (in != null) {
                    return !callsUnported(in.readAllBytes());
                }
            } catch (IOException | RuntimeException e) {
                return false;
            }
        }
        return false;
    }

    /**
     * Whether a class file's constant pool holds a method reference to {@link HookGuard#unported}: the only
     * way its code can call it. Throws on a class file it cannot read.
     */
    static boolean callsUnported(byte[] classFile) throws IOException {
        DataInputStream in = new DataInputStream(new java.io.ByteArrayInputStream(classFile));
        if (in.readInt() != 0xCAFEBABE) {
            throw new IOException("not a class file");
        }
        in.readUnsignedShort();
        in.readUnsignedShort();
        int count = in.readUnsignedShort();
        String[] utf8 = new String[count];
        int[] classNames = new int[count];
        int[] methodRefs = new int[count * 2];
        int[] nameAndTypes = new int[count];
        int refs = 0;
        for (int i = 1; i < count; i++) {
            int tag = in.readUnsignedByte();
            switch (tag) {
                case 1 -> utf8[i] = in.readUTF();
                case 7 -> classNames[i] = in.readUnsignedShort();
                case 8, 16, 19, 20 -> in.readUnsignedShort();
                case 3, 4 -> in.readInt();
                case 5, 6 -> {
                    in.readLong();
                    i++;
                }
                case 9, 11 -> in.readInt();
                case 10 -> {
                    methodRefs[refs++] = in.readUnsignedShort();
                    methodRefs[refs++] = in.readUnsignedShort();
                }
                case 12 -> {
                    nameAndTypes[i] = in.readUnsignedShort();
                    in.readUnsignedShort();
                }
                case 15 -> {
                    in.readUnsignedByte();
                    in.readUnsignedShort();
                }
                case 17, 18 -> in.readInt();
                default -> throw new IOException("constant pool tag " + tag);
            }
        }
        for (int r = 0; r < refs; r += 2) {
            int owner = methodRefs[r];
            int nameAndType = methodRefs[r + 1];
            if (owner > 0 && owner < count && nameAndType > 0 && nameAndType < count
                    && GUARD.equals(utf8[classNames[owner]]) && UNPORTED.equals(utf8[nameAndTypes[nameAndType]])) {
                return true;
            }
        }
        return false;
    }
}
