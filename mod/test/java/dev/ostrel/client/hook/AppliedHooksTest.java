package dev.ostrel.client.hook;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.Set;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class AppliedHooksTest {
    /** Other tests ask the real plugins in this process; this one starts from nothing. */
    @BeforeEach
    @AfterEach
    void forget() {
        AppliedHooks.clear();
    }

    /** A plugin that weaves every hook, as the hook system drives it. */
    private static final HookPlugin PLUGIN = new HookPlugin() {
        @Override
        protected boolean applies(String targetClassName, String hook) {
            return !hook.equals("DeclinedMixin");
        }
    };

    @Test
    void namesTheChosenHooksThatBoundToNothing() {
        Set<String> game = Set.of("game.Present", "game.Later");
        // applied: named by its post-apply call
        PLUGIN.shouldApplyMixin("game.Present", "mod.mixin.AppliedMixin");
        PLUGIN.postApply("game.Present", null, "mod.mixin.AppliedMixin", null);
        // its target is there but not loaded yet: it still applies when it loads
        PLUGIN.shouldApplyMixin("game.Later", "mod.mixin.LaterMixin");
        // the game lacks its only target
        PLUGIN.shouldApplyMixin("game.Gone", "mod.mixin.GoneMixin");
        // one target of two is there
        PLUGIN.shouldApplyMixin("game.Gone", "mod.mixin.HalfMixin");
        PLUGIN.shouldApplyMixin("game.Later", "mod.mixin.HalfMixin");
        // the plugin said no: not this game's hook
        assertFalse(PLUGIN.shouldApplyMixin("game.Gone", "mod.mixin.DeclinedMixin"));
        // two missing, listed in name order
        PLUGIN.shouldApplyMixin("game.Gone", "mod.mixin.AlsoGoneMixin");

        assertEquals(List.of("AlsoGoneMixin", "GoneMixin"), AppliedHooks.notTaken(game::contains));
        assertTrue(AppliedHooks.isApplied("AppliedMixin"));
        assertFalse(AppliedHooks.isApplied("LaterMixin"));
    }
}
