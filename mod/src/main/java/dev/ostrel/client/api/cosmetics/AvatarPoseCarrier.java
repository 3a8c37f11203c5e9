package dev.ostrel.client.api.cosmetics;

/** A player render state that carries the parent pose (63 floats) written for this frame. */
public interface AvatarPoseCarrier {
    float[] ostrel$pose();

    boolean ostrel$poseWritten();

    void ostrel$setPoseWritten(boolean value);
}
