package dev.ostrel.client.files;

import dev.ostrel.client.base.OstrelLog;
import java.io.File;
import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * File operations that work through linked folders (directory junctions on Windows, symbolic links
 * elsewhere). Each first tries the standard operation; only when that fails the way a link makes it
 * fail is the work redone under the real location of the deepest existing folder. Failures that have
 * nothing to do with a link pass through unchanged.
 */
public final class JunctionSafeFiles {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final AtomicBoolean NOTICE_LOGGED = new AtomicBoolean();
    private static volatile FileCalls calls = new Noted(FileCalls.STANDARD);
    /** The last failure other than an I/O error that a standard operation raised on this thread. */
    private static final ThreadLocal<Throwable> OPERATION_FAILURE = new ThreadLocal<>();

    private JunctionSafeFiles() {}

    /** Replaces the standard operations (null restores them) and forgets the one-time notice. */
    public static void setCalls(FileCalls replacement) {
        calls = new Noted(replacement == null ? FileCalls.STANDARD : replacement);
        NOTICE_LOGGED.set(false);
    }

    /**
     * Whether the throwable is one a standard file operation raised (other than an I/O error) since the last
     * {@link #forgetFailure} on this thread: the operation's own failure, which callers get unchanged, as
     * opposed to a fault of the routing around it.
     */
    public static boolean failedWith(Throwable t) {
        Throwable noted = OPERATION_FAILURE.get();
        OPERATION_FAILURE.remove();
        return noted != null && noted == t;
    }

    /** Forgets the failure noted on this thread. */
    public static void forgetFailure() {
        OPERATION_FAILURE.remove();
    }

    private static void notice(Path path, Path real) {
        if (NOTICE_LOGGED.compareAndSet(false, true)) {
            LOG.info("Junction-safe save path active: {} -> {}", path, real);
        }
    }

    public static Path createDirectories(Path path, FileAttribute<?>... attrs) throws IOException {
        FileCalls c = calls;
        try {
            return c.createDirectories(path, attrs);
        } catch (IOException failure) {
            if (failure instanceof FileAlreadyExistsException && c.isDirectory(path)) {
                return path;
            }
            Path absolute = path.toAbsolutePath().normalize();
            Deque<String> missing = new ArrayDeque<>();
            Path ancestor = absolute;
            while (ancestor != null && !c.exists(ancestor)) {
                if (ancestor.getFileName() != null) {
                    missing.push(ancestor.getFileName().toString());
                }
                ancestor = ancestor.getParent();
            }
            if (ancestor == null) {
                throw failure;
            }
            Path real;
            try {
                real = c.toRealPath(ancestor);
            } catch (IOException e) {
                throw failure;
            }
            if (real.equals(ancestor)) {
                throw failure;
            }
            notice(ancestor, real);
            Path at = real;
            while (!missing.isEmpty()) {
                at = at.resolve(missing.pop());
                try {
                    c.createDirectory(at, attrs);
                } catch (FileAlreadyExistsException e) {
                    if (!c.isDirectory(at)) {
                        throw e;
                    }
                }
            }
            return path;
        }
    }

    public static boolean mkdirs(File file) {
        FileCalls c = calls;
        if (c.mkdirs(file)) {
            return true;
        }
        if (c.isDirectory(file.toPath())) {
            return false;
        }
        try {
            createDirectories(file.toPath());
        } catch (IOException | RuntimeException e) {
            return false;
        }
        return c.isDirectory(file.toPath());
    }

    public static Path createFile(Path path, FileAttribute<?>... attrs) throws IOException {
        FileCalls c = calls;
        try {
            return c.createFile(path, attrs);
        } catch (FileAlreadyExistsException failure) {
            if (c.exists(path)) {
                throw failure;
            }
            Path realParent = realParentOrNull(c, path);
            if (realParent == null) {
                throw failure;
            }
            notice(path.toAbsolutePath().normalize().getParent(), realParent);
            c.createFile(realParent.resolve(path.getFileName().toString()), attrs);
            return path;
        }
    }

    public static boolean createNewFile(File file) throws IOException {
        FileCalls c = calls;
        try {
            if (c.createNewFile(file)) {
                return true;
            }
        } catch (IOException ignored) {
            // decided below: an existing file answers false, a linked parent is retried
        }
        if (c.exists(file.toPath())) {
            return false;
        }
        Path realParent = realParentOrNull(c, file.toPath());
        if (realParent == null) {
            return false;
        }
        notice(file.toPath().toAbsolutePath().normalize().getParent(), realParent);
        c.createNewFile(realParent.resolve(file.getName()).toFile());
        return true;
    }

    public static Path createTempFile(Path dir, String prefix, String suffix, FileAttribute<?>... attrs)
            throws IOException {
        FileCalls c = calls;
        Path real;
        try {
            real = c.toRealPath(dir);
        } catch (IOException missing) {
            createDirectories(dir);
            real = c.toRealPath(dir);
        }
        Path absolute = dir.toAbsolutePath().normalize();
        if (!real.equals(absolute)) {
            notice(absolute, real);
        }
        return c.createTempFile(real, prefix, suffix, attrs);
    }

    /** The real path of the parent when it differs from the lexical one; null otherwise. */
    private static Path realParentOrNull(FileCalls c, Path path) {
        Path parent = path.toAbsolutePath().normalize().getParent();
        if (parent == null) {
            return null;
        }
        try {
            Path real = c.toRealPath(parent);
            return real.equals(parent) ? null : real;
        } catch (IOException e) {
            return null;
        }
    }

    /** The standard operations, noting on this thread each failure other than an I/O error they raise. */
    private static final class Noted implements FileCalls {
        private final FileCalls calls;

        Noted(FileCalls calls) {
            this.calls = calls;
        }

        private static void noted(Throwable t) {
            OPERATION_FAILURE.set(t);
        }

        @Override
        public Path createDirectories(Path path, FileAttribute<?>... attrs) throws IOException {
            try {
                return calls.createDirectories(path, attrs);
            } catch (RuntimeException | Error e) {
                noted(e);
                throw e;
            }
        }

        @Override
        public Path createDirectory(Path path, FileAttribute<?>... attrs) throws IOException {
            try {
                return calls.createDirectory(path, attrs);
            } catch (RuntimeException | Error e) {
                noted(e);
                throw e;
            }
        }

        @Override
        public Path createFile(Path path, FileAttribute<?>... attrs) throws IOException {
            try {
                return calls.createFile(path, attrs);
            } catch (RuntimeException | Error e) {
                noted(e);
                throw e;
            }
        }

        @Override
        public Path createTempFile(Path dir, String prefix, String suffix, FileAttribute<?>... attrs)
                throws IOException {
            try {
                return calls.createTempFile(dir, prefix, suffix, attrs);
            } catch (RuntimeException | Error e) {
                noted(e);
                throw e;
            }
        }

        @Override
        public Path toRealPath(Path path) throws IOException {
            try {
                return calls.toRealPath(path);
            } catch (RuntimeException | Error e) {
                noted(e);
                throw e;
            }
        }

        @Override
        public boolean mkdirs(File file) {
            try {
                return calls.mkdirs(file);
            } catch (RuntimeException | Error e) {
                noted(e);
                throw e;
            }
        }

        @Override
        public boolean createNewFile(File file) throws IOException {
            try {
                return calls.createNewFile(file);
            } catch (RuntimeException | Error e) {
                noted(e);
                throw e;
            }
        }

        @Override
        public boolean isDirectory(Path path) {
            try {
                return calls.isDirectory(path);
            } catch (RuntimeException | Error e) {
                noted(e);
                throw e;
            }
        }

        @Override
        public boolean exists(Path path) {
            try {
                return calls.exists(path);
            } catch (RuntimeException | Error e) {
                noted(e);
                throw e;
            }
        }
    }
}
