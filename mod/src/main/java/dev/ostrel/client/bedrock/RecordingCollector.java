package dev.ostrel.client.bedrock;

import dev.ostrel.client.platform.CustomGeometry;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * A collector that replays every submission at once into plain vertex records and forwards nothing
 * to the screen: used by the developer export and by tests.
 */
public final class RecordingCollector implements CustomGeometry.Collector {
    public record Vertex(float x, float y, float z, int argb, float u, float v, int overlay, int light, float nx,
            float ny, float nz) {}

    public record Submission(String renderType, List<Vertex> vertices) {}

    private final List<Submission> submissions = new ArrayList<>();
    private final boolean keepVertices;
    private long vertexCount;

    public RecordingCollector() {
        this(true);
    }

    /** Without keeping vertices only the counts are recorded (for measuring). */
    public RecordingCollector(boolean keepVertices) {
        this.keepVertices = keepVertices;
    }

    @Override
    public void submitCustomGeometry(CustomGeometry.Pose pose, String renderType, CustomGeometry.Callback callback) {
        List<Vertex> vertices = keepVertices ? new ArrayList<>() : List.of();
        callback.emit(pose, (x, y, z, argb, u, v, overlay, light, nx, ny, nz) -> {
            vertexCount++;
            if (keepVertices) {
                vertices.add(new Vertex(x, y, z, argb, u, v, overlay, light, nx, ny, nz));
            }
        });
        submissions.add(new Submission(renderType, keepVertices ? Collections.unmodifiableList(vertices) : vertices));
    }

    public List<Submission> submissions() {
        return Collections.unmodifiableList(submissions);
    }

    public long vertexCount() {
        return vertexCount;
    }

    public void clear() {
        submissions.clear();
        vertexCount = 0;
    }
}
