package dev.ostrel.client.discord;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;

/** Frames of the Discord desktop client's local connection: op and length (little-endian), then JSON. */
public final class DiscordIpc implements AutoCloseable {
    public static final int HANDSHAKE = 0;
    public static final int FRAME = 1;
    public static final int CLOSE = 2;
    public static final int PING = 3;
    public static final int PONG = 4;
    public static final int MAX_PAYLOAD = 1_048_576;

    private final InputStream in;
    private final OutputStream out;
    private final AutoCloseable closer;

    public DiscordIpc(InputStream in, OutputStream out, AutoCloseable closer) {
        this.in = in;
        this.out = out;
        this.closer = closer;
    }

    public static byte[] frame(int op, String payload) {
        byte[] body = payload.getBytes(StandardCharsets.UTF_8);
        ByteBuffer b = ByteBuffer.allocate(8 + body.length).order(ByteOrder.LITTLE_ENDIAN);
        b.putInt(op).putInt(body.length).put(body);
        return b.array();
    }

    public void send(int op, String payload) throws IOException {
        out.write(frame(op, payload));
        out.flush();
    }

    private byte[] readFully(int n) throws IOException {
        byte[] b = in.readNBytes(n);
        if (b.length < n) {
            throw new EOFException("discord ipc closed");
        }
        return b;
    }

    /** The next data frame; pings are answered on the way, a close or an unknown op fails. */
    public JsonObject read() throws IOException {
        while (true) {
            ByteBuffer h = ByteBuffer.wrap(readFully(8)).order(ByteOrder.LITTLE_ENDIAN);
            int op = h.getInt();
            int len = h.getInt();
            if (len < 0 || len > MAX_PAYLOAD) {
                throw new IOException("bad ipc frame length " + len);
            }
            String payload = new String(readFully(len), StandardCharsets.UTF_8);
            switch (op) {
                case FRAME:
                    try {
                        return JsonParser.parseString(payload).getAsJsonObject();
                    } catch (RuntimeException e) {
                        throw new IOException("bad ipc payload");
                    }
                case PING:
                    send(PONG, payload);
                    break;
                case CLOSE:
                    throw new IOException("discord closed the connection: " + payload);
                default:
                    throw new IOException("unexpected ipc opcode " + op);
            }
        }
    }

    @Override
    public void close() {
        try {
            closer.close();
        } catch (Exception ignored) {
            // already gone
        }
    }
}
