package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Optional;
import org.junit.jupiter.api.Test;

/** Pipeline retention against a pipeline manager of Iris's field shape and a fake of Iris's answers. */
class IrisPipelineRetentionTest {
    /** Iris's pipeline manager: the fields the retention changes. */
    static class Manager {
        private Object pipeline = "overworld pipeline";
        private int versionCounterForSodiumShaderReload = 4;
    }

    Object pack = Optional.of("pack");
    boolean throwing;

    final IrisPipelineRetention retention = new IrisPipelineRetention(new IrisPipelineRetention.Iris() {
        @Override public Object currentPack() {
            if (throwing) {
                throw new IllegalStateException("iris changed");
            }
            return pack;
        }
        @Override public Object currentDimension() { return "the_nether"; }
        @Override public Object lastDimension() { return "overworld"; }
    });

    /** Named as Iris's dimension-change reset appears on the stack. */
    boolean iris$resetPipeline(Object manager) {
        return retention.retireForDimensionChange(manager);
    }

    @Test
    void aDimensionChangeWithAPackRetiresThePipelineInsteadOfDestroying() {
        Manager m = new Manager();
        assertTrue(iris$resetPipeline(m));
        assertNull(m.pipeline);
        assertEquals(5, m.versionCounterForSodiumShaderReload);
    }

    @Test
    void otherDestructionsAndNoPackLetIrisDestroy() {
        Manager m = new Manager();
        assertFalse(retention.retireForDimensionChange(m), "not from the dimension-change reset");
        pack = Optional.empty();
        assertFalse(iris$resetPipeline(m), "no shader pack");
        pack = null;
        assertFalse(iris$resetPipeline(m));
        assertSame("overworld pipeline", m.pipeline);
        assertEquals(4, m.versionCounterForSodiumShaderReload);
    }

    @Test
    void aFailureTurnsRetentionOffForGood() {
        assertFalse(iris$resetPipeline(new Object()), "a manager without the fields");
        assertTrue(retention.off());
        Manager m = new Manager();
        assertFalse(iris$resetPipeline(m));
        assertSame("overworld pipeline", m.pipeline);
    }

    @Test
    void anIrisThatNoLongerAnswersLetsItDestroy() {
        throwing = true;
        Manager m = new Manager();
        assertFalse(iris$resetPipeline(m));
        assertTrue(retention.off());
        assertEquals(4, m.versionCounterForSodiumShaderReload);
    }
}
