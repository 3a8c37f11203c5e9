package net.minecraft.server.packs.repository;

public class PackRepository {
}
