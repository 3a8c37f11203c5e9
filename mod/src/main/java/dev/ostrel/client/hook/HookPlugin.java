package dev.ostrel.client.hook;

import java.util.List;
import java.util.Set;
import org.objectweb.asm.tree.ClassNode;
import org.spongepowered.asm.mixin.extensibility.IMixinConfigPlugin;
import org.spongepowered.asm.mixin.extensibility.IMixinInfo;

/**
 * What the two hook configurations' plugins share: they answer which hooks apply and note, in
 * {@link AppliedHooks}, what they chose and what the hook system applied; no reference map, no extra
 * hooks, nothing changed around applying.
 */
public abstract class HookPlugin implements IMixinConfigPlugin {
    /** Whether the hook (its simple name) is woven into this game, asked once per target class. */
    protected abstract boolean applies(String targetClassName, String hook);

    @Override
    public final boolean shouldApplyMixin(String targetClassName, String mixinClassName) {
        String hook = AppliedHooks.hookName(mixinClassName);
        boolean yes = applies(targetClassName, hook);
        if (yes) {
            AppliedHooks.chosen(hook, targetClassName);
        }
        return yes;
    }

    @Override
    public void onLoad(String mixinPackage) {}

    @Override
    public String getRefMapperConfig() {
        return null;
    }

    @Override
    public void acceptTargets(Set<String> myTargets, Set<String> otherTargets) {}

    @Override
    public List<String> getMixins() {
        return null;
    }

    @Override
    public void preApply(String targetClassName, ClassNode targetClass, String mixinClassName, IMixinInfo mixinInfo) {}

    @Override
    public void postApply(String targetClassName, ClassNode targetClass, String mixinClassName, IMixinInfo mixinInfo) {
        AppliedHooks.applied(AppliedHooks.hookName(mixinClassName));
    }
}
