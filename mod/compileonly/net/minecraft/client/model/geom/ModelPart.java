package net.minecraft.client.model.geom;

public final class ModelPart {
    private ModelPart() {}

    public float x;
    public float y;
    public float z;
    public float xRot;
    public float yRot;
    public float zRot;
    public float xScale = 1;
    public float yScale = 1;
    public float zScale = 1;
    public boolean visible = true;
}
