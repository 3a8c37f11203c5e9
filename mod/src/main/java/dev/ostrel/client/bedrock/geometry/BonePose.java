package dev.ostrel.client.bedrock.geometry;

/** A bone's live pose in file units and signs: rotation (degrees), position offset and scale. */
public final class BonePose {
    public float rotX;
    public float rotY;
    public float rotZ;
    public float posX;
    public float posY;
    public float posZ;
    public float scaleX = 1;
    public float scaleY = 1;
    public float scaleZ = 1;

    public void reset() {
        rotX = rotY = rotZ = 0;
        posX = posY = posZ = 0;
        scaleX = scaleY = scaleZ = 1;
    }

    public void set(BonePose o) {
        rotX = o.rotX;
        rotY = o.rotY;
        rotZ = o.rotZ;
        posX = o.posX;
        posY = o.posY;
        posZ = o.posZ;
        scaleX = o.scaleX;
        scaleY = o.scaleY;
        scaleZ = o.scaleZ;
    }

    public void setRotation(float x, float y, float z) {
        rotX = x;
        rotY = y;
        rotZ = z;
    }

    public void setPosition(float x, float y, float z) {
        posX = x;
        posY = y;
        posZ = z;
    }

    public void setScale(float x, float y, float z) {
        scaleX = x;
        scaleY = y;
        scaleZ = z;
    }

    public void addRotation(float x, float y, float z) {
        rotX += x;
        rotY += y;
        rotZ += z;
    }

    public void addPosition(float x, float y, float z) {
        posX += x;
        posY += y;
        posZ += z;
    }

    /** Each of the nine values linearly from a to b. */
    public void lerp(BonePose a, BonePose b, float t) {
        rotX = a.rotX + (b.rotX - a.rotX) * t;
        rotY = a.rotY + (b.rotY - a.rotY) * t;
        rotZ = a.rotZ + (b.rotZ - a.rotZ) * t;
        posX = a.posX + (b.posX - a.posX) * t;
        posY = a.posY + (b.posY - a.posY) * t;
        posZ = a.posZ + (b.posZ - a.posZ) * t;
        scaleX = a.scaleX + (b.scaleX - a.scaleX) * t;
        scaleY = a.scaleY + (b.scaleY - a.scaleY) * t;
        scaleZ = a.scaleZ + (b.scaleZ - a.scaleZ) * t;
    }

    public boolean isIdentity() {
        return rotX == 0 && rotY == 0 && rotZ == 0 && posX == 0 && posY == 0 && posZ == 0 && scaleX == 1
                && scaleY == 1 && scaleZ == 1;
    }
}
