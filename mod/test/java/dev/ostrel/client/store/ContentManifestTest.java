package dev.ostrel.client.store;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.FakeProductService;
import dev.ostrel.testing.TestPlatform;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.KeyPair;
import java.security.KeyPairGenerator;
import java.security.PrivateKey;
import java.security.Signature;
import java.util.Base64;
import java.util.HexFormat;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class ContentManifestTest {
    @TempDir
    Path dir;
    private TestPlatform platform;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    /** A throw-away Minisign key made for this run; nothing of it is kept. */
    static final class TestKey {
        final PrivateKey secret;
        final byte[] keyId;
        final String publicText;

        TestKey(byte firstIdByte) throws Exception {
            KeyPair kp = KeyPairGenerator.getInstance("Ed25519").generateKeyPair();
            secret = kp.getPrivate();
            byte[] x509 = kp.getPublic().getEncoded();
            keyId = new byte[] {firstIdByte, 2, 3, 4, 5, 6, 7, 8};
            byte[] pk = new byte[42];
            pk[0] = 'E';
            pk[1] = 'd';
            System.arraycopy(keyId, 0, pk, 2, 8);
            System.arraycopy(x509, x509.length - 32, pk, 10, 32);
            publicText = Base64.getEncoder().encodeToString(pk);
        }

        /** A signature file; prehashed ("ED") or over the raw bytes ("Ed"). */
        String sign(String text, boolean prehash) throws Exception {
            byte[] data = text.getBytes(StandardCharsets.UTF_8);
            Signature s = Signature.getInstance("Ed25519");
            s.initSign(secret);
            s.update(prehash ? Blake2b.digest512(data) : data);
            byte[] sig = s.sign();
            byte[] line = new byte[74];
            line[0] = 'E';
            line[1] = (byte) (prehash ? 'D' : 'd');
            System.arraycopy(keyId, 0, line, 2, 8);
            System.arraycopy(sig, 0, line, 10, 64);
            return "untrusted comment: signature from a test key\n" + Base64.getEncoder().encodeToString(line)
                    + "\ntrusted comment: timestamp:0\n" + Base64.getEncoder().encodeToString(new byte[64]) + "\n";
        }
    }

    static String manifest(long version) {
        return "{\"version\":" + version + ",\"catalog\":[{\"id\":\"crown\",\"slot\":\"head\"}],"
                + "\"emotes\":[{\"id\":\"wave\",\"durationTicks\":40,\"speed\":0}],\"packs\":\"no\"}";
    }

    @Test
    void blake2bMatchesThePublishedVectors() {
        HexFormat hex = HexFormat.of();
        assertEquals(Blake2b.EMPTY_512, hex.formatHex(Blake2b.digest512(new byte[0])));
        assertEquals(Blake2b.ABC_512, hex.formatHex(Blake2b.digest512("abc".getBytes(StandardCharsets.US_ASCII))));
        assertEquals("a8add4bdddfd93e4877d2746e62817b116364a1fa7bc148d95090bc7333b3673"
                + "f82401cf7aa2e4cb1ecd90296e3f14cb5413f8ed77be73045b13914cdcd6a918",
                hex.formatHex(Blake2b.digest512("The quick brown fox jumps over the lazy dog"
                        .getBytes(StandardCharsets.US_ASCII))));
        assertTrue(Blake2b.selfTest());
    }

    @Test
    void bothSignatureFormsVerifyAndOtherKeysOrBytesDoNot() throws Exception {
        TestKey key = new TestKey((byte) 1);
        TestKey other = new TestKey((byte) 9);
        String text = manifest(3);
        byte[] data = text.getBytes(StandardCharsets.UTF_8);
        assertTrue(Minisign.verify(key.publicText, key.sign(text, true), data));
        assertTrue(Minisign.verify(key.publicText, key.sign(text, false).replace("\n", "\r\n"), data));
        assertFalse(Minisign.verify(key.publicText, other.sign(text, true), data));
        assertFalse(Minisign.verify(key.publicText, key.sign(text, true), manifest(4).getBytes(StandardCharsets.UTF_8)));
        assertFalse(Minisign.verify(key.publicText, "untrusted comment\n!!!\n", data));
        assertEquals("0102030405060708", Minisign.keyId(key.publicText));

        ContentManifest m = new ContentManifest(key.publicText, dir);
        assertFalse(m.accept(text, other.sign(text, true), "the test", false));
        assertEquals(1, platform.count("Ostrel content: manifest from the test has no valid signature by key "
                + "0102030405060708 — ignored"));
        assertTrue(m.accept(text, key.sign(text, true), "the test", false));
        ContentManifest.Manifest cur = m.current().orElseThrow();
        assertEquals(1.0, cur.emotes().get(0).speed(), "a speed of 0 counts as 1");
        assertEquals("/v1/emote-data/wave", cur.emotes().get(0).dataUrl());
        assertTrue(cur.packs().isEmpty(), "a \"packs\" that is not an array counts as empty");
    }

    @Test
    void theFloorSurvivesARestartAndRefusesRollback() throws Exception {
        TestKey key = new TestKey((byte) 1);
        ContentManifest first = new ContentManifest(key.publicText, dir);
        first.start();
        String v12 = manifest(12);
        assertTrue(first.accept(v12, key.sign(v12, true), "the service", true));
        assertEquals("12", Files.readString(dir.resolve("manifest.floor")));
        assertEquals(v12, Files.readString(dir.resolve("manifest.json")));

        Files.delete(dir.resolve("manifest.json"));
        ContentManifest restarted = new ContentManifest(key.publicText, dir);
        restarted.start();
        assertTrue(restarted.current().isEmpty());
        String v11 = manifest(11);
        assertFalse(restarted.accept(v11, key.sign(v11, true), "the service", true));
        assertEquals(1, platform.count("manifest v11 from the service is older than v12, which this install already "
                + "accepted — ignored (rollback)"));

        Files.writeString(dir.resolve("manifest.floor"), "twelve");
        ContentManifest unreadable = new ContentManifest(key.publicText, dir);
        unreadable.start();
        assertEquals(0, unreadable.floor());
        assertTrue(unreadable.accept(v11, key.sign(v11, true), "the service", false));

        ContentManifest cached = new ContentManifest(key.publicText, dir);
        Files.writeString(dir.resolve("manifest.floor"), "12");
        Files.writeString(dir.resolve("manifest.json"), v12);
        Files.writeString(dir.resolve("manifest.json.minisig"), key.sign(v12, false));
        cached.start();
        assertEquals(12, cached.current().orElseThrow().version(), "the cache is verified and accepted at start");
    }

    @Test
    void refreshFetchesFromTheServiceAndIgnoresOversizedBodies() throws Exception {
        TestKey key = new TestKey((byte) 1);
        try (FakeProductService fake = new FakeProductService()) {
            String v5 = manifest(5);
            fake.files.put("/content/manifest.json", v5.getBytes(StandardCharsets.UTF_8));
            fake.files.put("/content/manifest.json.minisig", key.sign(v5, true).getBytes(StandardCharsets.UTF_8));
            ContentManifest m = new ContentManifest(key.publicText, dir);
            m.refresh(fake.base());
            assertEquals(5, m.current().orElseThrow().version());

            StringBuilder big = new StringBuilder(manifest(6));
            big.setLength(big.length() - 1);
            big.append(",\"pad\":\"");
            while (big.length() < ContentManifest.MAX_BYTES - 1) {
                big.append('x');
            }
            big.append("\"}");
            assertEquals(ContentManifest.MAX_BYTES + 1, big.length());
            String v6 = big.toString();
            fake.files.put("/content/manifest.json", v6.getBytes(StandardCharsets.UTF_8));
            fake.files.put("/content/manifest.json.minisig", key.sign(v6, true).getBytes(StandardCharsets.UTF_8));
            m.refresh(fake.base());
            assertEquals(5, m.current().orElseThrow().version(), "a body one byte over 2 MiB is not read");
            big.setLength(big.length() - 3);
            big.append("\"}");
            String fits = big.toString();
            fake.files.put("/content/manifest.json", fits.getBytes(StandardCharsets.UTF_8));
            fake.files.put("/content/manifest.json.minisig", key.sign(fits, true).getBytes(StandardCharsets.UTF_8));
            m.refresh(fake.base());
            assertEquals(6, m.current().orElseThrow().version());
        }
        ContentManifest keyless = new ContentManifest("", dir.resolve("none"));
        keyless.refresh("http://127.0.0.1:9");
        assertEquals(1, platform.count("no content key compiled in — manifest disabled"));
    }
}
