package org.spongepowered.asm.mixin.extensibility;

public interface IMixinInfo {
    String getName();

    String getClassName();
}
