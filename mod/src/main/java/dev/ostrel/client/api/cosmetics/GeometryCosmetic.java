package dev.ostrel.client.api.cosmetics;

import dev.ostrel.client.platform.CustomGeometry;

/** A piece that draws geometry for one player render state per frame. */
public interface GeometryCosmetic extends Cosmetic {
    void submit(CustomGeometry.Pose pose, CustomGeometry.Collector collector, int packedLight, WearerState state);
}
