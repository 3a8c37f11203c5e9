package org.joml;

public interface Matrix4fc {
}
