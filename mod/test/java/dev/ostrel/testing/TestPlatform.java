package dev.ostrel.testing;

import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.HostSystem;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.Platform;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Proxy;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/** The detached platform with a recording log and a chosen operating system name, installed for a test. */
public final class TestPlatform implements AutoCloseable {
    public final List<String> log = new CopyOnWriteArrayList<>();
    /** Environment variables the host reports; unset names read as absent. */
    public final java.util.Map<String, String> env = new java.util.concurrent.ConcurrentHashMap<>();
    /** Ports that replace the detached platform's, by their method name ("state", "video", ...). */
    public final java.util.Map<String, Object> ports = new java.util.concurrent.ConcurrentHashMap<>();
    /** Folders the host was asked to show in the file manager, and whether it can. */
    public final List<java.nio.file.Path> openedFolders = new CopyOnWriteArrayList<>();
    public volatile boolean opensFolders = true;

    private TestPlatform(String osName) {
        Platform.install(null);
        GamePlatform base = Platform.get();
        LogPort logs = (logger, level, message, error) -> log.add(level + " " + logger + ": " + message);
        HostSystem host = new HostSystem() {
            @Override
            public String osName() {
                return osName;
            }

            @Override
            public boolean raiseTimerResolution() {
                return false;
            }

            @Override
            public void requestStop() {}

            @Override
            public String environment(String name) {
                return env.get(name);
            }

            @Override
            public boolean openFolder(java.nio.file.Path dir) {
                openedFolders.add(dir);
                return opensFolders;
            }
        };
        GamePlatform p = (GamePlatform) Proxy.newProxyInstance(GamePlatform.class.getClassLoader(),
                new Class<?>[] {GamePlatform.class}, (proxy, method, args) -> {
                    switch (method.getName()) {
                        case "logs":
                            return logs;
                        case "host":
                            return host;
                        default:
                            Object port = ports.get(method.getName());
                            if (port != null && (args == null || args.length == 0)) {
                                return port;
                            }
                            try {
                                return method.invoke(base, args);
                            } catch (InvocationTargetException e) {
                                throw e.getCause();
                            }
                    }
                });
        Platform.install(p);
    }

    public static TestPlatform install() {
        return new TestPlatform("Linux");
    }

    public static TestPlatform install(String osName) {
        return new TestPlatform(osName);
    }

    /** Replaces one port of the platform (by its method name) for this test. */
    public TestPlatform with(String port, Object implementation) {
        ports.put(port, implementation);
        return this;
    }

    public long count(String fragment) {
        return log.stream().filter(l -> l.contains(fragment)).count();
    }

    @Override
    public void close() {
        Platform.install(null);
    }
}
