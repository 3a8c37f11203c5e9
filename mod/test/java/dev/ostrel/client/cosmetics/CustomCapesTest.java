package dev.ostrel.client.cosmetics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.io.IOException;
import org.junit.jupiter.api.Test;

class CustomCapesTest {
    @Test
    void capesAreCheckedByHeaderThenByShape() throws IOException {
        assertEquals(128, CustomCapes.decodeCape(PieceRuntimeTest.png(128, 64)).getWidth());
        Exception big = assertThrows(RuntimeException.class, () -> CustomCapes.decodeCape(PieceRuntimeTest.png(1024, 512)));
        assertEquals("cape: 1024x512 exceeds 512x256", big.getMessage().replaceAll(" \\(.*", ""));
        IOException square = assertThrows(IOException.class, () -> CustomCapes.decodeCape(PieceRuntimeTest.png(64, 64)));
        assertEquals("not a cape-shaped texture: 64x64", square.getMessage());
        assertThrows(IOException.class, () -> CustomCapes.decodeCape(PieceRuntimeTest.png(32, 16)));
    }
}
