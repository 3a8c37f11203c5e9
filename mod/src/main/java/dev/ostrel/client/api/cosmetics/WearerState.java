package dev.ostrel.client.api.cosmetics;

/**
 * What a piece sees of one player render state in the current frame: the entity, its position and
 * body yaw, whether it sleeps or emotes, and the parent pose snapshot (null when none was captured).
 */
public record WearerState(int entityId, double x, double y, double z, float bodyYaw, boolean sleeping,
        boolean emoting, int worn, float[] parentPose) {
    public boolean parentPoseValid() {
        return parentPose != null && parentPose.length == PoseSnapshot.FLOATS;
    }
}
