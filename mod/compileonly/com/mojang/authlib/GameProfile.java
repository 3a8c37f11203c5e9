package com.mojang.authlib;

public final class GameProfile {
    private GameProfile() {}
}
