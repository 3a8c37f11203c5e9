package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.seibel.distanthorizons.core.api.internal.SharedApi;
import java.util.Optional;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;

/** The probe's by-name source against a double of the mod's internals. */
class DistantHorizonsProbeTest {
    @AfterEach
    void clear() {
        SharedApi.world = null;
    }

    @Test
    void levelsAreSummedAndATornWalkIsCountedApart() {
        SharedApi.World world = new SharedApi.World();
        SharedApi.Level overworld = new SharedApi.Level();
        overworld.handler = new SharedApi.Handler(new SharedApi.QuadTree(300, 120, 512, 4, 2), 40, 10, 6, 1);
        overworld.handler.buffers.columns.add(new SharedApi.Column(3));
        overworld.handler.buffers.columns.add(new SharedApi.Column(5));
        SharedApi.Level nether = new SharedApi.Level();
        nether.handler = new SharedApi.Handler(new SharedApi.QuadTree(20, 8, 256, 1, 0), 2, 0, 0, 0);
        SharedApi.Level unloaded = new SharedApi.Level();
        world.levels.add(overworld);
        world.levels.add(nether);
        world.levels.add(unloaded);

        DistantHorizonsProbe p = new DistantHorizonsProbe(Optional.of("3.2.0"),
                DistantHorizonsProbe.byName(getClass().getClassLoader()));
        p.sample(true);
        assertEquals(0, p.samples(), "no current world: nothing");
        SharedApi.world = world;
        p.sample(false);
        assertEquals(1, p.warmupSamples());
        assertEquals(5, p.warmupMissingFirst());
        p.sample(true);
        overworld.handler.buffers.torn = true;
        p.sample(true);
        assertEquals("", p.unavailableReason());
        assertEquals(0, p.sampleErrors());
        assertEquals(2, p.samples());
        assertEquals(3, p.levels(), "the loaded levels, the one without a buffer handler included");
        assertEquals(768, p.diameter());
        assertEquals(320, p.nodes.avg(), 1e-9);
        assertEquals(128, p.leafNodes.max(), 1e-9);
        assertEquals(42, p.visible.avg(), 1e-9);
        assertEquals(10, p.culled.avg(), 1e-9);
        assertEquals(6, p.shadowVisible.avg(), 1e-9);
        assertEquals(8, p.vbos.avg(), 1e-9, "the torn sample adds no VBO count");
        assertEquals(1, p.vboWalkTears());
        assertEquals(5, p.missingLast());
        assertEquals(2, p.queuedLast());
    }

    @Test
    void internalsThatDoNotResolveLeaveTheProbeOffWithTheReason() {
        DistantHorizonsProbe p = new DistantHorizonsProbe(Optional.of("3.2.0"),
                DistantHorizonsProbe.byName(new ClassLoader(null) {}));
        p.sample(true);
        p.sample(true);
        assertEquals(0, p.samples());
        assertTrue(p.unavailableReason().startsWith("ClassNotFoundException: com.seibel."), p.unavailableReason());
        DistantHorizonsProbe absent = new DistantHorizonsProbe(Optional.empty(), null);
        absent.sample(true);
        assertEquals("", absent.unavailableReason(), "an absent mod is not probed at all");
    }
}
