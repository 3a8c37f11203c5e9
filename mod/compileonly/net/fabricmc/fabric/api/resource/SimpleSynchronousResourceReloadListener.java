package net.fabricmc.fabric.api.resource;

import net.minecraft.server.packs.resources.ResourceManagerReloadListener;

public interface SimpleSynchronousResourceReloadListener extends IdentifiableResourceReloadListener,
        ResourceManagerReloadListener {}
