package dev.ostrel.client.bedrock.particle;

/** Where an emitter is: sampled once per tick into its transform. */
public interface EmitterAnchor {
    void sample(EmitterTransform transform);

    EmitterAnchor ORIGIN = t -> { };

    static EmitterAnchor at(double x, double y, double z) {
        return t -> t.setPosition(x, y, z);
    }
}
