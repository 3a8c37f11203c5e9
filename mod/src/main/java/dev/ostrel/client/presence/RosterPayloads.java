package dev.ostrel.client.presence;

import java.io.ByteArrayOutputStream;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.UUID;

/**
 * The two roster payloads. "brunde:hello" carries the mod's version as a length-prefixed UTF-8 string
 * (VarInt byte length, then the bytes; at most 64 characters); "brunde:users" a VarInt count from 0 to
 * 65,536 followed by that many player ids, each as two big-endian 64-bit halves, most significant first.
 */
public final class RosterPayloads {
    private RosterPayloads() {}

    public static final int MAX_VERSION_CHARS = 64, MAX_USERS = 65_536;

    public static byte[] hello(String version) {
        String v = version == null || version.isEmpty() ? "?" : version;
        if (v.length() > MAX_VERSION_CHARS) {
            v = v.substring(0, Character.isHighSurrogate(v.charAt(MAX_VERSION_CHARS - 1)) ? MAX_VERSION_CHARS - 1
                    : MAX_VERSION_CHARS);
        }
        byte[] text = v.getBytes(StandardCharsets.UTF_8);
        ByteArrayOutputStream out = new ByteArrayOutputStream(text.length + 2);
        writeVarInt(out, text.length);
        out.writeBytes(text);
        return out.toByteArray();
    }

    /** The ids of a "brunde:users" payload; a count out of range or a short payload fails. */
    public static List<UUID> users(byte[] payload) {
        ByteBuffer in = ByteBuffer.wrap(payload);
        int n = readVarInt(in);
        if (n < 0 || n > MAX_USERS) {
            throw new IllegalArgumentException("brunde:users roster size out of range: " + n);
        }
        if (in.remaining() < n * 16L) {
            throw new IllegalArgumentException("brunde:users payload holds fewer than " + n + " ids");
        }
        List<UUID> ids = new ArrayList<>(n);
        for (int i = 0; i < n; i++) {
            ids.add(new UUID(in.getLong(), in.getLong()));
        }
        return ids;
    }

    static void writeVarInt(ByteArrayOutputStream out, int value) {
        int v = value;
        while ((v & ~0x7F) != 0) {
            out.write((v & 0x7F) | 0x80);
            v >>>= 7;
        }
        out.write(v);
    }

    static int readVarInt(ByteBuffer in) {
        int value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (!in.hasRemaining()) {
                throw new IllegalArgumentException("brunde:users payload ends inside its count");
            }
            byte b = in.get();
            value |= (b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return value;
            }
        }
        throw new IllegalArgumentException("brunde:users count is not a VarInt");
    }
}
