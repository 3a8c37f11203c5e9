package dev.ostrel.testing;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Starts a process for a test so that it ends with the test JVM however that ends: through the
 * repository's scripts/guarded.sh (own process group, killed by the kernel when its parent dies,
 * recorded for the test script's last sweep). Without that script the command runs as given.
 */
public final class Children {
    private Children() {}

    public static Process start(ProcessBuilder pb) throws IOException {
        Path guarded = TestConfig.modDir().getParent().resolve("scripts").resolve("guarded.sh");
        if (Files.isExecutable(guarded)) {
            List<String> cmd = new ArrayList<>();
            cmd.add(guarded.toString());
            cmd.addAll(pb.command());
            pb.command(cmd);
        }
        return pb.start();
    }
}
