package dev.ostrel.loadcheck;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.HashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import java.util.zip.ZipInputStream;

/**
 * Checks a built mod jar the way the mod loader and the hook system will treat it: every entry point
 * implements the interface of its key, every configuration's plugin is a config plugin, every class a
 * configuration lists is in the jar and is a hook class naming its target, hook methods carry the
 * "ostrel$" prefix, accessors and invokers are interfaces, every configuration has a minVersion, a plugin
 * reaches no class of the game, its event API or another mod, every nested jar is a mod of its own, and
 * no class refers to a platform type outside the declared public surface (the compile-only declarations).
 * Against the declarations' members it also holds every selector a hook names (the target method and each
 * call an injection points at): a name the declared class has more than once must carry its descriptor,
 * or the hook system binds the first method of that name; a descriptor must be one the class declares
 * for that name. Each injection's guard key must be its hook class's simple name, ".", and the injection
 * method's name without the prefix, and no two injections share one.
 *
 * <pre>java -cp standin.jar:gson.jar dev.ostrel.loadcheck.LoadCheck ostrel-mod.jar compileonly.jar</pre>
 */
public final class LoadCheck {
    public static final Map<String, String> ENTRY_POINTS = Map.of(
            "client", "net/fabricmc/api/ClientModInitializer",
            "main", "net/fabricmc/api/ModInitializer",
            "preLaunch", "net/fabricmc/loader/api/entrypoint/PreLaunchEntrypoint");
    public static final String MIXIN = "org/spongepowered/asm/mixin/Mixin";
    public static final String CONFIG_PLUGIN = "org/spongepowered/asm/mixin/extensibility/IMixinConfigPlugin";
    public static final String PREFIX = "ostrel$";
    static final List<String> INJECTORS = List.of("org/spongepowered/asm/mixin/injection/Inject",
            "org/spongepowered/asm/mixin/injection/Redirect", "org/spongepowered/asm/mixin/injection/ModifyArg",
            "org/spongepowered/asm/mixin/injection/ModifyVariable",
            "org/spongepowered/asm/mixin/injection/ModifyConstant");
    static final List<String> ACCESSORS = List.of("org/spongepowered/asm/mixin/gen/Accessor",
            "org/spongepowered/asm/mixin/gen/Invoker");
    /** The runtime and the game's own libraries the mod may use beyond the declared surface. */
    static final List<String> ALWAYS_THERE = List.of("java/", "javax/", "jdk/", "org/w3c/", "org/xml/", "com/sun/management/",
            "com/google/gson/");

    /** What a plugin may reach besides the jar and the runtime: the loader's API and the hook system. */
    /** The guard every injection calls through; its calls take the injection's key first. */
    public static final String GUARD = "dev/ostrel/client/hook/HookGuard";

    static final List<String> PLUGIN_MAY_REACH = List.of("net/fabricmc/loader/api/", "org/spongepowered/asm/",
            "org/objectweb/asm/");

    private final Map<String, ClassFile> classes = new HashMap<>();
    private final Set<String> nested = new LinkedHashSet<>();
    private final Set<String> surface;
    /** The declared classes whose members are known (internal name to class); may be fewer than surface. */
    private final Map<String, ClassFile> declared;
    /** Guard key to the injection that first used it. */
    private final Map<String, String> keys = new HashMap<>();
    private final List<String> problems = new ArrayList<>();

    private LoadCheck(Set<String> surface, Map<String, ClassFile> declared) {
        this.surface = surface;
        this.declared = declared;
    }

    /** The classes of a jar of declarations, read: internal name to class. */
    public static Map<String, ClassFile> declarations(Path declarations) throws IOException {
        Map<String, ClassFile> found = new java.util.TreeMap<>();
        try (ZipFile zip = new ZipFile(declarations.toFile())) {
            for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements();) {
                ZipEntry entry = e.nextElement();
                String n = entry.getName();
                if (n.endsWith(".class")) {
                    try (InputStream in = zip.getInputStream(entry)) {
                        found.put(n.substring(0, n.length() - 6), ClassFile.read(in.readAllBytes()));
                    }
                }
            }
        }
        return found;
    }

    /** The internal names of the classes in a jar of declarations. */
    public static Set<String> surface(Path declarations) throws IOException {
        Set<String> names = new TreeSet<>();
        try (ZipFile zip = new ZipFile(declarations.toFile())) {
            for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements();) {
                String n = e.nextElement().getName();
                if (n.endsWith(".class")) {
                    names.add(n.substring(0, n.length() - 6));
                }
            }
        }
        return names;
    }

    /** Every problem of the jar, one sentence each; empty when the loader would accept it. */
    public static List<String> check(Path jar, Set<String> surface) throws IOException {
        LoadCheck c = new LoadCheck(surface, Map.of());
        c.run(jar);
        return List.copyOf(c.problems);
    }

    /** The same, with the declarations' members: the selectors are held against them too. */
    public static List<String> check(Path jar, Map<String, ClassFile> declared) throws IOException {
        LoadCheck c = new LoadCheck(declared.keySet(), declared);
        c.run(jar);
        return List.copyOf(c.problems);
    }

    private void run(Path jar) throws IOException {
        JsonObject meta;
        try (ZipFile zip = new ZipFile(jar.toFile())) {
            for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements();) {
                ZipEntry entry = e.nextElement();
                String n = entry.getName();
                if (n.endsWith(".class") && !n.startsWith("META-INF/")) {
                    try (InputStream in = zip.getInputStream(entry)) {
                        classes.put(n.substring(0, n.length() - 6), ClassFile.read(in.readAllBytes()));
                    } catch (IOException ex) {
                        problems.add(n + " is not a readable class file: " + ex.getMessage());
                    }
                } else if (n.startsWith("META-INF/jars/") && n.endsWith(".jar")) {
                    String modJson = null;
                    try (ZipInputStream in = new ZipInputStream(zip.getInputStream(entry))) {
                        for (ZipEntry inner = in.getNextEntry(); inner != null; inner = in.getNextEntry()) {
                            String m = inner.getName();
                            if (m.endsWith(".class")) {
                                nested.add(m.substring(0, m.length() - 6));
                            } else if (m.equals("fabric.mod.json")) {
                                modJson = new String(in.readAllBytes(), StandardCharsets.UTF_8);
                            }
                        }
                    }
                    nestedMetadata(n, modJson);
                }
            }
            meta = json(zip, "fabric.mod.json");
            if (meta == null) {
                problems.add("the jar has no fabric.mod.json");
                return;
            }
            entryPoints(meta);
            if (meta.has("mixins")) {
                for (JsonElement m : meta.getAsJsonArray("mixins")) {
                    String name = m.isJsonObject() ? m.getAsJsonObject().get("config").getAsString() : m.getAsString();
                    JsonObject config = json(zip, name);
                    if (config == null) {
                        problems.add("fabric.mod.json names the hook configuration " + name + ", which the jar lacks");
                    } else {
                        configuration(name, config);
                    }
                }
            }
        }
        references();
    }

    /** The loader takes a nested jar only as a mod of its own: schema 1 metadata with an id and a version. */
    private void nestedMetadata(String jar, String modJson) {
        if (modJson == null) {
            problems.add("the nested jar " + jar + " carries no fabric.mod.json, so the loader skips it");
            return;
        }
        try {
            JsonObject o = JsonParser.parseString(modJson).getAsJsonObject();
            boolean schema = o.has("schemaVersion") && o.get("schemaVersion").getAsInt() == 1;
            if (!schema || !o.has("id") || !o.has("version")) {
                problems.add("the nested jar " + jar + " has a fabric.mod.json without schemaVersion 1, id and version");
            }
        } catch (RuntimeException e) {
            problems.add("the nested jar " + jar + " has an unreadable fabric.mod.json");
        }
    }

    private static JsonObject json(ZipFile zip, String name) throws IOException {
        ZipEntry e = zip.getEntry(name);
        if (e == null) {
            return null;
        }
        try (InputStream in = zip.getInputStream(e)) {
            return JsonParser.parseString(new String(in.readAllBytes(), StandardCharsets.UTF_8)).getAsJsonObject();
        }
    }

    private static String internal(String binaryName) {
        return binaryName.replace('.', '/');
    }

    private void entryPoints(JsonObject meta) {
        if (!meta.has("entrypoints")) {
            return;
        }
        for (Map.Entry<String, JsonElement> kind : meta.getAsJsonObject("entrypoints").entrySet()) {
            String iface = ENTRY_POINTS.get(kind.getKey());
            for (JsonElement e : kind.getValue().getAsJsonArray()) {
                String cls = e.isJsonObject() ? e.getAsJsonObject().get("value").getAsString() : e.getAsString();
                if (!classes.containsKey(internal(cls))) {
                    problems.add("the " + kind.getKey() + " entry point " + cls + " is not in the jar");
                } else if (iface != null && !implementsInterface(internal(cls), iface)) {
                    problems.add("the " + kind.getKey() + " entry point " + cls + " does not implement "
                            + iface.replace('/', '.'));
                }
            }
        }
    }

    /** Whether a class of the jar implements the interface, through its supers and super-interfaces in the jar. */
    private boolean implementsInterface(String cls, String iface) {
        ClassFile c = classes.get(cls);
        if (c == null) {
            return false;
        }
        for (String i : c.interfaces) {
            if (i.equals(iface) || implementsInterface(i, iface)) {
                return true;
            }
        }
        return c.superName != null && implementsInterface(c.superName, iface);
    }

    private void configuration(String name, JsonObject config) {
        String pkg = config.has("package") ? config.get("package").getAsString() : "";
        if (!config.has("minVersion")) {
            problems.add("the hook configuration " + name + " has no minVersion");
        }
        if (config.has("plugin")) {
            String plugin = config.get("plugin").getAsString();
            if (!classes.containsKey(internal(plugin))) {
                problems.add(name + " names the plugin " + plugin + ", which the jar lacks");
            } else if (!implementsInterface(internal(plugin), CONFIG_PLUGIN)) {
                problems.add("the plugin " + plugin + " of " + name + " does not implement "
                        + CONFIG_PLUGIN.replace('/', '.'));
            } else {
                pluginReach(name, internal(plugin));
            }
        }
        for (String key : List.of("mixins", "client", "server")) {
            if (!config.has(key)) {
                continue;
            }
            for (JsonElement e : config.getAsJsonArray(key)) {
                String cls = pkg.isEmpty() ? e.getAsString() : pkg + "." + e.getAsString();
                ClassFile c = classes.get(internal(cls));
                if (c == null) {
                    problems.add(name + " lists " + cls + ", which the jar lacks");
                } else {
                    hookClass(cls, c);
                }
            }
        }
    }

    /**
     * The hook system builds a plugin while it chooses configurations, before any hook applies: every
     * class the plugin can reach through the jar's classes must be the jar's own, the runtime's, the
     * loader API's or the hook system's. A class of the game, its event API or another mod loaded then
     * gets no hooks at all.
     */
    private void pluginReach(String config, String plugin) {
        Map<String, String> via = new HashMap<>();
        java.util.ArrayDeque<String> queue = new java.util.ArrayDeque<>(List.of(plugin));
        via.put(plugin, null);
        Set<String> reported = new TreeSet<>();
        while (!queue.isEmpty()) {
            String cls = queue.removeFirst();
            for (String ref : new TreeSet<>(classes.get(cls).referencedClasses)) {
                if (classes.containsKey(ref)) {
                    if (!via.containsKey(ref)) {
                        via.put(ref, cls);
                        queue.addLast(ref);
                    }
                } else if (ALWAYS_THERE.stream().noneMatch(ref::startsWith)
                        && PLUGIN_MAY_REACH.stream().noneMatch(ref::startsWith) && reported.add(ref)) {
                    problems.add("the plugin " + plugin.replace('/', '.') + " of " + config + " reaches "
                            + ref.replace('/', '.') + (cls.equals(plugin) ? "" : " through " + cls.replace('/', '.'))
                            + " before any hook applies");
                }
            }
        }
    }

    private void hookClass(String cls, ClassFile c) {
        ClassFile.Annotation mixin = c.annotation(MIXIN);
        if (mixin == null) {
            problems.add("the hook class " + cls + " does not carry @" + MIXIN.replace('/', '.'));
            return;
        }
        if (isEmpty(mixin.values().get("targets")) && isEmpty(mixin.values().get("value"))) {
            problems.add("the hook class " + cls + " names no target class");
        }
        List<String> targets = new ArrayList<>();
        for (String key : List.of("value", "targets")) {
            if (mixin.values().get(key) instanceof List<?> list) {
                for (Object t : list) {
                    targets.add(internal(String.valueOf(t)));
                }
            }
        }
        String simple = cls.substring(cls.lastIndexOf('.') + 1);
        boolean accessor = false;
        for (ClassFile.Method m : c.methods) {
            if ((m.access() & ClassFile.ACC_SYNTHETIC) != 0 || m.name().startsWith("<")) {
                continue;
            }
            if (!m.name().startsWith(PREFIX)) {
                problems.add("the hook method " + cls + "." + m.name() + " lacks the " + PREFIX + " prefix");
            }
            for (ClassFile.Annotation a : m.annotations()) {
                if (INJECTORS.contains(a.type()) && isEmpty(a.values().get("method"))) {
                    problems.add("the hook method " + cls + "." + m.name() + " names no target method");
                }
                if (INJECTORS.contains(a.type())) {
                    selectors(cls + "." + m.name(), targets, a);
                    guardKey(cls, simple, m);
                }
                if (ACCESSORS.contains(a.type())) {
                    accessor = true;
                }
            }
        }
        if (accessor && !c.isInterface()) {
            problems.add("the accessor or invoker " + cls + " is not an interface");
        }
    }

    /** A member selector: owner (internal name) when it names one, the name, and the descriptor when given. */
    record Selector(String owner, String name, String descriptor) {
        static Selector parse(String text) {
            String s = text.strip();
            String owner = null;
            if (s.startsWith("L") && s.indexOf(';') > 0 && (s.indexOf('(') < 0 || s.indexOf(';') < s.indexOf('('))) {
                owner = s.substring(1, s.indexOf(';'));
                s = s.substring(s.indexOf(';') + 1);
            }
            int paren = s.indexOf('(');
            return paren < 0 ? new Selector(owner, s, null) : new Selector(owner, s.substring(0, paren), s.substring(paren));
        }

        String shown(String ownerName) {
            return ownerName.replace('/', '.') + "." + name + (descriptor == null ? "" : descriptor);
        }
    }

    /**
     * Holds the injection's target methods (in each declared target class) and the calls its injection
     * points name (in their declared owner) against the declared members.
     */
    private void selectors(String where, List<String> targets, ClassFile.Annotation injector) {
        for (Object text : list(injector.values().get("method"))) {
            Selector sel = Selector.parse(String.valueOf(text));
            for (String target : sel.owner() != null ? List.of(sel.owner()) : targets) {
                member(where, "selects", target, sel);
            }
        }
        for (Object at : list(injector.values().get("at"))) {
            if (at instanceof ClassFile.Annotation a && a.values().get("target") instanceof String t) {
                Selector sel = Selector.parse(t);
                String value = String.valueOf(a.values().getOrDefault("value", ""));
                if (sel.owner() != null && value.startsWith("INVOKE")) {
                    member(where, "points at", sel.owner(), sel);
                }
            }
        }
    }

    private void member(String where, String verb, String owner, Selector sel) {
        ClassFile c = declared.get(owner);
        if (c == null || sel.name().contains("*")) {
            return;
        }
        List<String> descriptors = c.methods.stream().filter(m -> m.name().equals(sel.name()))
                .map(ClassFile.Method::descriptor).toList();
        // A declaration that states no constructor has only the implicit one, which says nothing of the game's.
        if (descriptors.isEmpty() || (sel.name().equals("<init>") && descriptors.equals(List.of("()V")))) {
            return;
        }
        if (sel.descriptor() == null && descriptors.size() > 1) {
            problems.add("the hook method " + where + " " + verb + " " + sel.shown(owner) + " without a descriptor, "
                    + "and the declarations give " + owner.replace('/', '.') + " " + descriptors.size()
                    + " methods of that name " + descriptors);
        } else if (sel.descriptor() != null && !descriptors.contains(sel.descriptor())) {
            problems.add("the hook method " + where + " " + verb + " " + sel.shown(owner)
                    + ", which the declarations do not declare (they give " + descriptors + ")");
        }
    }

    /**
     * Every guard call of an injection passes, as its first argument, the constant key of the injection:
     * the hook class's simple name, ".", the injection method's name without the prefix. Keys are unique.
     */
    private void guardKey(String cls, String simple, ClassFile.Method m) {
        String expected = simple + "." + (m.name().startsWith(PREFIX) ? m.name().substring(PREFIX.length()) : m.name());
        String where = cls + "." + m.name();
        String pending = null;
        boolean called = false;
        for (ClassFile.Step step : m.steps()) {
            if (step.isString()) {
                if (pending == null) {
                    pending = step.string();
                }
                continue;
            }
            if (!step.owner().equals(GUARD) || !step.descriptor().startsWith("(Ljava/lang/String;")) {
                continue;
            }
            called = true;
            if (pending == null) {
                problems.add("the hook method " + where + " calls the guard's " + step.name() + " with a key that is not a constant");
            } else if (!pending.equals(expected)) {
                problems.add("the hook method " + where + " calls the guard's " + step.name() + " under the key \""
                        + pending + "\", not \"" + expected + "\"");
            }
            pending = null;
        }
        if (!called) {
            problems.add("the hook method " + where + " does not call through " + GUARD.replace('/', '.'));
            return;
        }
        String first = keys.putIfAbsent(expected, where + m.descriptor());
        if (first != null) {
            problems.add("the hook methods " + first + " and " + where + m.descriptor() + " share the guard key \""
                    + expected + "\"");
        }
    }

    private static List<?> list(Object value) {
        return value == null ? List.of() : value instanceof List<?> l ? l : List.of(value);
    }

    private static boolean isEmpty(Object value) {
        return value == null || (value instanceof List<?> l && l.isEmpty()) || "".equals(value);
    }

    private void references() {
        for (ClassFile c : new TreeSet<>(classes.keySet()).stream().map(classes::get).toList()) {
            for (String ref : new TreeSet<>(c.referencedClasses)) {
                String outer = ref;
                if (classes.containsKey(ref) || nested.contains(ref) || surface.contains(ref)
                        || ALWAYS_THERE.stream().anyMatch(ref::startsWith)) {
                    continue;
                }
                problems.add("the class " + c.name.replace('/', '.') + " refers to " + outer.replace('/', '.')
                        + ", which is outside the declared public surface");
            }
        }
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage: LoadCheck MOD.jar DECLARATIONS.jar");
            System.exit(2);
        }
        List<String> problems = check(Path.of(args[0]), declarations(Path.of(args[1])));
        for (String p : problems) {
            System.out.println("load check: " + p);
        }
        System.out.println("load check: " + Path.of(args[0]).getFileName() + (problems.isEmpty() ? " passed"
                : " failed with " + problems.size() + " problem(s)"));
        System.exit(problems.isEmpty() ? 0 : 1);
    }
}
