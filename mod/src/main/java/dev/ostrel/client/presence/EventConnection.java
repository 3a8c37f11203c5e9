package dev.ostrel.client.presence;

import java.io.ByteArrayOutputStream;
import java.io.Closeable;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.net.URI;
import java.nio.charset.StandardCharsets;
import java.util.Locale;
import javax.net.ssl.SSLParameters;
import javax.net.ssl.SSLSocket;
import javax.net.ssl.SSLSocketFactory;

/**
 * One GET of a server-sent event stream over a socket of its own, so that the stall watchdog can
 * end a blocked read from another thread by closing the socket.
 */
final class EventConnection implements Closeable {
    static final int MAX_LINE = 1 << 20;

    private final Socket socket;
    private final InputStream body;
    private final int status;

    private EventConnection(Socket socket, InputStream body, int status) {
        this.socket = socket;
        this.body = body;
        this.status = status;
    }

    static EventConnection open(String url, String session, int connectMs, int answerMs) throws IOException {
        URI u = URI.create(url);
        boolean tls = "https".equalsIgnoreCase(u.getScheme());
        int port = u.getPort() > 0 ? u.getPort() : tls ? 443 : 80;
        Socket s;
        if (tls) {
            SSLSocket ssl = (SSLSocket) SSLSocketFactory.getDefault().createSocket();
            SSLParameters p = ssl.getSSLParameters();
            p.setEndpointIdentificationAlgorithm("HTTPS");
            ssl.setSSLParameters(p);
            s = ssl;
        } else {
            s = new Socket();
        }
        try {
            s.connect(new InetSocketAddress(u.getHost(), port), connectMs);
            s.setSoTimeout(answerMs);
            String path = u.getRawPath() + (u.getRawQuery() == null ? "" : "?" + u.getRawQuery());
            OutputStream out = s.getOutputStream();
            out.write(("GET " + path + " HTTP/1.1\r\nHost: " + u.getHost() + (u.getPort() > 0 ? ":" + port : "")
                    + "\r\nAccept: text/event-stream\r\nx-brunde-session: " + session + "\r\nConnection: close\r\n\r\n")
                    .getBytes(StandardCharsets.UTF_8));
            out.flush();
            InputStream in = new java.io.BufferedInputStream(s.getInputStream());
            String statusLine = line(in);
            String[] parts = statusLine.split(" ", 3);
            if (parts.length < 2 || !parts[0].startsWith("HTTP/")) {
                throw new IOException("not an HTTP answer: " + statusLine);
            }
            int status = Integer.parseInt(parts[1]);
            boolean chunked = false;
            for (String h; !(h = line(in)).isEmpty(); ) {
                int colon = h.indexOf(':');
                if (colon > 0 && h.substring(0, colon).trim().equalsIgnoreCase("transfer-encoding")
                        && h.substring(colon + 1).toLowerCase(Locale.ROOT).contains("chunked")) {
                    chunked = true;
                }
            }
            s.setSoTimeout(0);
            return new EventConnection(s, chunked ? new Chunked(in) : in, status);
        } catch (IOException | RuntimeException e) {
            s.close();
            throw e instanceof IOException io ? io : new IOException(e);
        }
    }

    int status() {
        return status;
    }

    /** The next line of the body (without its end), or null at the end of the stream. */
    String readLine() throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        int c;
        while ((c = body.read()) >= 0) {
            if (c == '\n') {
                return text(b);
            }
            if (b.size() >= MAX_LINE) {
                throw new IOException("event line exceeds " + MAX_LINE + " bytes");
            }
            b.write(c);
        }
        return b.size() > 0 ? text(b) : null;
    }

    private static String text(ByteArrayOutputStream b) {
        String s = b.toString(StandardCharsets.UTF_8);
        return s.endsWith("\r") ? s.substring(0, s.length() - 1) : s;
    }

    private static String line(InputStream in) throws IOException {
        StringBuilder sb = new StringBuilder();
        int c;
        while ((c = in.read()) >= 0 && c != '\n') {
            if (sb.length() > 8192) {
                throw new IOException("header line too long");
            }
            sb.append((char) c);
        }
        if (c < 0 && sb.length() == 0) {
            throw new EOFException("answer ended early");
        }
        int n = sb.length();
        return n > 0 && sb.charAt(n - 1) == '\r' ? sb.substring(0, n - 1) : sb.toString();
    }

    @Override
    public void close() throws IOException {
        socket.close();
    }

    /** A chunked body. */
    private static final class Chunked extends InputStream {
        private final InputStream in;
        private long left;
        private boolean done;

        Chunked(InputStream in) {
            this.in = in;
        }

        @Override
        public int read() throws IOException {
            if (done) {
                return -1;
            }
            if (left == 0) {
                String size = line(in);
                int semi = size.indexOf(';');
                left = Long.parseLong((semi >= 0 ? size.substring(0, semi) : size).trim(), 16);
                if (left == 0) {
                    done = true;
                    return -1;
                }
            }
            int c = in.read();
            if (c < 0) {
                throw new EOFException("chunk cut short");
            }
            if (--left == 0) {
                line(in);
            }
            return c;
        }
    }
}
