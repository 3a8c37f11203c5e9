package dev.ostrel.client.modules;

import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.presence.OstrelUsers;
import dev.ostrel.client.presence.PlayTogether;
import java.util.UUID;

/** Name-tag changes: product badges, the own tag and the TNT fuse label. */
public final class NameTags {
    private NameTags() {}

    /** The tag with the product badge in front for product users while the badge module is on. */
    public static String badged(UUID player, String tag) {
        if (tag == null || tag.isEmpty() || !OstrelUsers.isUser(player) || !moduleOn("namebadge")) {
            return tag;
        }
        return OstrelUsers.BADGE + tag;
    }

    public static String tabName(UUID player, String name) {
        String n = OstrelUsers.isUser(player) ? OstrelUsers.BADGE + name : name;
        return PlayTogether.isHosting(player) ? n + " \u2302" : n;
    }

    public static boolean showOwnTag() {
        return moduleOn("selftag");
    }

    public static boolean tntTimer() {
        return moduleOn("tnttimer");
    }

    private static boolean moduleOn(String id) {
        return FeaturesManager.get().byId(id).map(Module::enabled).orElse(false);
    }
}
