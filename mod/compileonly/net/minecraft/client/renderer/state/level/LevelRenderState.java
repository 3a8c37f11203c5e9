package net.minecraft.client.renderer.state.level;

public class LevelRenderState {
    private LevelRenderState() {}

    public CameraRenderState cameraRenderState = new CameraRenderState();
}
