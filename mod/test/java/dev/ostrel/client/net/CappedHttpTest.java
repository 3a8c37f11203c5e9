package dev.ostrel.client.net;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import org.junit.jupiter.api.Test;

class CappedHttpTest {
    @Test
    void answersAreCutOffOneByteOverTheirCap() throws IOException {
        int cap = 262_144;
        assertEquals(cap, CappedHttp.read(new ByteArrayInputStream(new byte[cap]), cap, 8192, "too big").length);
        CappedHttp.TooLarge over = assertThrows(CappedHttp.TooLarge.class,
                () -> CappedHttp.read(new ByteArrayInputStream(new byte[cap + 1]), cap, 8192, "cape exceeds 262144 bytes"));
        assertEquals("cape exceeds 262144 bytes", over.getMessage());
        assertEquals(0, CappedHttp.read(new ByteArrayInputStream(new byte[0]), cap, 8192, "x").length);
    }
}
