package net.minecraft.world.entity;

public enum EntityAttachment {
    NAME_TAG
}
