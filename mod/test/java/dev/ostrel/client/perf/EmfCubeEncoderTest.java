package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import org.junit.jupiter.api.Test;

/** Baking the entity-model mod's cubes and writing them as entity vertex records. */
class EmfCubeEncoderTest {
    record Poly(float[] n, float[][] v) implements EmfSodiumCubeEncoder.Polygon {
        @Override public float normalX() { return n[0]; }
        @Override public float normalY() { return n[1]; }
        @Override public float normalZ() { return n[2]; }
        @Override public int vertexCount() { return v.length; }
        @Override public float x(int i) { return v[i][0]; }
        @Override public float y(int i) { return v[i][1]; }
        @Override public float z(int i) { return v[i][2]; }
        @Override public float u(int i) { return v[i][3]; }
        @Override public float v(int i) { return v[i][4]; }
    }

    static Poly quad() {
        return new Poly(new float[] {0, 1, 0}, new float[][] {
            {0, 16, 0, 0, 0}, {16, 16, 0, 1, 0}, {16, 16, 16, 1, 1}, {0, 16, 16, 0, 1}});
    }

    @Test
    void unsupportedCubesBakeToTheEmptyArray() {
        Poly triangle = new Poly(new float[] {0, 0, 1}, new float[][] {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}});
        List<Poly> withTriangle = new ArrayList<>(List.of(quad(), triangle));
        // polygons, baked length
        Object[][] cases = {
            {List.of(quad()), 23},
            {Collections.nCopies(64, quad()), 64 * 23},
            {Collections.nCopies(65, quad()), 0},
            {withTriangle, 0},
            {List.of(), 0},
        };
        for (Object[] c : cases) {
            @SuppressWarnings("unchecked")
            List<Poly> polys = (List<Poly>) c[0];
            assertEquals(c[1], EmfSodiumCubeEncoder.bake(polys).length, polys.size() + " polygons");
        }
    }

    @Test
    void verticesAreWrittenThroughThePoseInTheEntityLayout() {
        float[] baked = EmfSodiumCubeEncoder.bake(List.of(quad()));
        // translate by (1, 2, 3) and scale x by 2; column-major
        float[] pose = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
        // a normal matrix that turns +y into -z
        float[] normal = {1, 0, 0, 0, 0, -1, 0, 1, 0};
        ByteBuffer out = ByteBuffer.allocate(EmfSodiumCubeEncoder.bytesFor(baked));
        EmfSodiumCubeEncoder.encode(out, pose, normal, baked, 0x00F000F0, 0x000A0000, 0x80112233);
        assertEquals(4 * 36, out.position());
        ByteBuffer r = out.flip().order(ByteOrder.LITTLE_ENDIAN);
        r.position(36 * 2); // the third vertex: (16, 16, 16)/16 → (2·1 + 1, 1 + 2, 1 + 3)
        assertEquals(3f, r.getFloat());
        assertEquals(3f, r.getFloat());
        assertEquals(4f, r.getFloat());
        assertEquals(0x80332211, r.getInt(), "ABGR: red in the low byte");
        assertEquals(1f, r.getFloat());
        assertEquals(1f, r.getFloat());
        assertEquals(0x000A0000, r.getInt());
        assertEquals(0x00F000F0, r.getInt());
        assertEquals(0x00810000, r.getInt(), "normal (0, 0, -1): z = -127 in bits 16-23");
    }

    @Test
    void normalComponentsAreClampedBeforePacking() {
        // component, packed byte
        float[][] cases = {{1, 127}, {3, 127}, {-1, 0x81}, {-7, 0x81}, {0.5f, 63}, {0, 0}};
        for (float[] c : cases) {
            assertEquals((int) c[1], EmfSodiumCubeEncoder.pack(c[0]), "component " + c[0]);
        }
    }
}
