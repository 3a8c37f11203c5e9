package net.minecraft.resources;

import java.util.regex.Pattern;

/** The stand-in's resource id: a namespace ("minecraft" when none is given) and a path. */
public final class Identifier {
    private static final Pattern NAMESPACE = Pattern.compile("[a-z0-9_.-]+");
    private static final Pattern PATH = Pattern.compile("[a-z0-9/._-]+");

    private final String namespace;
    private final String path;

    private Identifier() {
        this("minecraft", "");
    }

    private Identifier(String namespace, String path) {
        this.namespace = namespace;
        this.path = path;
    }

    public static Identifier parse(String location) {
        int colon = location.indexOf(':');
        String namespace = colon < 0 ? "minecraft" : location.substring(0, colon);
        String path = colon < 0 ? location : location.substring(colon + 1);
        if (!NAMESPACE.matcher(namespace).matches() || !PATH.matcher(path).matches()) {
            throw new IllegalArgumentException("Non [a-z0-9_.-] character in resource id: " + location);
        }
        return new Identifier(namespace, path);
    }

    @Override
    public boolean equals(Object o) {
        return o instanceof Identifier i && i.namespace.equals(namespace) && i.path.equals(path);
    }

    @Override
    public int hashCode() {
        return namespace.hashCode() * 31 + path.hashCode();
    }

    @Override
    public String toString() {
        return namespace + ":" + path;
    }
}
