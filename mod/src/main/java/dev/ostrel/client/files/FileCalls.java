package dev.ostrel.client.files;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** The standard file operations that junction-safe routing wraps; replaceable to inject failures. */
public interface FileCalls {
    Path createDirectories(Path path, FileAttribute<?>... attrs) throws IOException;

    Path createDirectory(Path path, FileAttribute<?>... attrs) throws IOException;

    Path createFile(Path path, FileAttribute<?>... attrs) throws IOException;

    Path createTempFile(Path dir, String prefix, String suffix, FileAttribute<?>... attrs) throws IOException;

    Path toRealPath(Path path) throws IOException;

    boolean mkdirs(File file);

    boolean createNewFile(File file) throws IOException;

    default boolean isDirectory(Path path) {
        return Files.isDirectory(path);
    }

    default boolean exists(Path path) {
        return Files.exists(path, LinkOption.NOFOLLOW_LINKS) || Files.exists(path);
    }

    FileCalls STANDARD = new FileCalls() {
        @Override
        public Path createDirectories(Path path, FileAttribute<?>... attrs) throws IOException {
            return Files.createDirectories(path, attrs);
        }

        @Override
        public Path createDirectory(Path path, FileAttribute<?>... attrs) throws IOException {
            return Files.createDirectory(path, attrs);
        }

        @Override
        public Path createFile(Path path, FileAttribute<?>... attrs) throws IOException {
            return Files.createFile(path, attrs);
        }

        @Override
        public Path createTempFile(Path dir, String prefix, String suffix, FileAttribute<?>... attrs)
                throws IOException {
            return Files.createTempFile(dir, prefix, suffix, attrs);
        }

        @Override
        public Path toRealPath(Path path) throws IOException {
            return path.toRealPath();
        }

        @Override
        public boolean mkdirs(File file) {
            return file.mkdirs();
        }

        @Override
        public boolean createNewFile(File file) throws IOException {
            return file.createNewFile();
        }
    };
}
