package dev.ostrel.client.store;

import java.security.KeyFactory;
import java.security.PublicKey;
import java.security.Signature;
import java.util.Arrays;
import java.util.Base64;
import java.util.HexFormat;

/** Checks Minisign signatures (Ed25519, raw or BLAKE2b-512 prehashed) with the JDK's Ed25519. */
public final class Minisign {
    private Minisign() {}

    /** The DER prefix of an X.509 Ed25519 public key; the 32 raw key bytes follow. */
    private static final byte[] X509_PREFIX = HexFormat.of().parseHex("302a300506032b6570032100");

    /** An Ed25519 public key in its X.509 encoding, for the JDK's key factory to translate. */
    private record EncodedKey(byte[] der) implements PublicKey {
        @Override public String getAlgorithm() { return "Ed25519"; }
        @Override public String getFormat() { return "X.509"; }
        @Override public byte[] getEncoded() { return der.clone(); }
    }

    public static boolean verify(String publicKey, String signatureFile, byte[] data) {
        try {
            byte[] pk = Base64.getDecoder().decode(publicKey.trim());
            if (pk.length != 42 || pk[0] != 'E' || pk[1] != 'd') {
                return false;
            }
            byte[] sig = signatureLine(signatureFile);
            if (sig == null || sig[0] != 'E') {
                return false;
            }
            if (!Arrays.equals(sig, 2, 10, pk, 2, 10)) {
                return false;
            }
            byte[] message;
            if (sig[1] == 'd') {
                message = data;
            } else if (sig[1] == 'D' && Blake2b.selfTest()) {
                message = Blake2b.digest512(data);
            } else {
                return false;
            }
            byte[] der = new byte[X509_PREFIX.length + 32];
            System.arraycopy(X509_PREFIX, 0, der, 0, X509_PREFIX.length);
            System.arraycopy(pk, 10, der, X509_PREFIX.length, 32);
            PublicKey key = (PublicKey) KeyFactory.getInstance("Ed25519").translateKey(new EncodedKey(der));
            Signature v = Signature.getInstance("Ed25519");
            v.initVerify(key);
            v.update(message);
            return v.verify(Arrays.copyOfRange(sig, 10, 74));
        } catch (Exception e) {
            return false;
        }
    }

    /** The 74-byte signature line after the untrusted comment; null when none is found. */
    private static byte[] signatureLine(String file) {
        String[] lines = file.split("\r?\n", -1);
        for (int i = 1; i < lines.length; i++) {
            String l = lines[i];
            if (l.isEmpty() || l.startsWith("trusted comment:")) {
                continue;
            }
            byte[] b = Base64.getDecoder().decode(l.trim());
            if (b.length == 74) {
                return b;
            }
        }
        return null;
    }

    public static String keyId(String publicKey) {
        try {
            byte[] pk = Base64.getDecoder().decode(publicKey.trim());
            if (pk.length != 42) {
                return "?";
            }
            return HexFormat.of().withUpperCase().formatHex(pk, 2, 10);
        } catch (RuntimeException e) {
            return "?";
        }
    }

}
