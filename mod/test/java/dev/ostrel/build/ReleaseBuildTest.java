package dev.ostrel.build;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestConfig;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.KeyPairGenerator;
import java.util.Base64;
import java.util.Properties;
import java.util.concurrent.TimeUnit;
import java.util.zip.ZipFile;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class ReleaseBuildTest {
    @TempDir
    Path dir;

    private int build(Path out, String key) throws IOException, InterruptedException {
        ProcessBuilder pb = new ProcessBuilder("bash", TestConfig.modDir().resolve("build.sh").toString(), "--release",
                out.toString()).redirectErrorStream(true).redirectOutput(dir.resolve("build.log").toFile());
        pb.environment().remove("OSTREL_CONTENT_KEY");
        if (key != null) {
            pb.environment().put("OSTREL_CONTENT_KEY", key);
        }
        Process p = pb.start();
        assertTrue(p.waitFor(5, TimeUnit.MINUTES), "build finished");
        return p.exitValue();
    }

    /** A Minisign public key text of a key pair made for this test only. */
    private static String throwAwayKey() throws Exception {
        byte[] x509 = KeyPairGenerator.getInstance("Ed25519").generateKeyPair().getPublic().getEncoded();
        byte[] pk = new byte[42];
        pk[0] = 'E';
        pk[1] = 'd';
        System.arraycopy(x509, x509.length - 32, pk, 10, 32);
        return Base64.getEncoder().encodeToString(pk);
    }

    @Test
    void aReleaseBuildNeedsTheContentKeyAndCarriesIt() throws Exception {
        assertNotEquals(0, build(dir.resolve("nokey"), null));
        assertTrue(Files.readString(dir.resolve("build.log")).contains("a release build needs the content key"));
        assertNotEquals(0, build(dir.resolve("badkey"), "not-a-key"));

        String key = throwAwayKey();
        assertEquals(0, build(dir.resolve("keyed"), key), () -> read(dir.resolve("build.log")));
        try (ZipFile jar = new ZipFile(dir.resolve("keyed/ostrel-mod.jar").toFile());
                InputStream in = jar.getInputStream(jar.getEntry("dev/ostrel/client/build.properties"))) {
            Properties p = new Properties();
            p.load(new java.io.InputStreamReader(in, StandardCharsets.UTF_8));
            assertEquals(key, p.getProperty("content.key"));
        }
    }

    private static String read(Path p) {
        try {
            return Files.readString(p);
        } catch (IOException e) {
            return e.toString();
        }
    }
}
