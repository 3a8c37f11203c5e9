package com.seibel.distanthorizons.core.api.internal;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/** Test double of the level-of-detail mod's internals, in the shape the benchmark's probe reads by name. */
public final class SharedApi {
    private SharedApi() {}

    public static World world;

    public static World getAbstractDhWorld() {
        return world;
    }

    public static final class World {
        public final List<Level> levels = new ArrayList<>();

        public Iterable<Level> getAllLoadedLevels() {
            return levels;
        }

        public int getLoadedLevelCount() {
            return levels.size();
        }
    }

    public static final class Level {
        public Handler handler;

        public Handler getRenderBufferHandler() {
            return handler;
        }
    }

    public static final class Handler {
        public QuadTree lodQuadTree;
        private int visibleBufferCount;
        private int culledBufferCount;
        private int shadowVisibleBufferCount;
        private int shadowCulledBufferCount;
        public Buffers buffers = new Buffers();

        public Handler(QuadTree tree, int visible, int culled, int shadowVisible, int shadowCulled) {
            lodQuadTree = tree;
            visibleBufferCount = visible;
            culledBufferCount = culled;
            shadowVisibleBufferCount = shadowVisible;
            shadowCulledBufferCount = shadowCulled;
        }

        public Buffers getColumnRenderBuffers() {
            return buffers;
        }
    }

    public static final class Buffers {
        public final List<Column> columns = new ArrayList<>();
        public boolean torn;

        public int size() {
            return columns.size();
        }

        public Column get(int i) {
            if (torn) {
                throw new IndexOutOfBoundsException("removed while walked");
            }
            return columns.get(i);
        }
    }

    public static final class Column {
        public int vboBufferCount;

        public Column(int vbos) {
            vboBufferCount = vbos;
        }
    }

    public static final class QuadTree {
        public long nodeCount;
        public long leafNodeCount;
        public int blockRenderDistanceDiameter;
        private final Set<Long> missingGenerationPosSet = new HashSet<>();
        private final Set<Long> queuedGenerationPosSet = new HashSet<>();

        public QuadTree(long nodes, long leaves, int diameter, int missing, int queued) {
            nodeCount = nodes;
            leafNodeCount = leaves;
            blockRenderDistanceDiameter = diameter;
            for (long i = 0; i < missing; i++) {
                missingGenerationPosSet.add(i);
            }
            for (long i = 0; i < queued; i++) {
                queuedGenerationPosSet.add(i);
            }
        }
    }
}
