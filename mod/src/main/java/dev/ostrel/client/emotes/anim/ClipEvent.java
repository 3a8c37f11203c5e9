package dev.ostrel.client.emotes.anim;

/** A timed clip event: a prop shown on a bone over [from, to], or a particle, sound or camera marker at a frame. */
public record ClipEvent(String type, int bone, float from, float to, String id, String hint, float offsetX,
        float offsetY, float offsetZ, float rotX, float rotY, float rotZ, float duration, float volume, float pitch) {
    public boolean isProp() {
        return "prop".equals(type);
    }

    public boolean isParticle() {
        return "particle".equals(type);
    }

    /** The frame a non-prop event fires at. */
    public float frame() {
        return from;
    }

    public boolean hasOffset() {
        return offsetX != 0 || offsetY != 0 || offsetZ != 0;
    }

    public boolean hasRotation() {
        return rotX != 0 || rotY != 0 || rotZ != 0;
    }
}
