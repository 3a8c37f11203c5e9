package dev.ostrel.client.presence;

import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.Platform;
import java.util.Collection;
import java.util.UUID;

/** Which players are product users, and their badge. */
public final class OstrelUsers {
    private OstrelUsers() {}

    /** The badge text drawn in front of a product user's name: the product mark of the logo font. */
    public static final String BADGE = "\uE000 ";
    public static final String MODULE = "presence";
    private static final OstrelRoster ROSTER = new OstrelRoster(() -> Platform.get().clock().currentTimeMillis());

    public static OstrelRoster roster() {
        return ROSTER;
    }

    /** The "presence" module is on; false without it, true when asking fails. */
    public static boolean badgesEnabled() {
        try {
            FeaturesManager f = FeaturesManager.get();
            return f != null && f.byId(MODULE).map(Module::enabled).orElse(false);
        } catch (RuntimeException e) {
            return true;
        }
    }

    /** The local player always; others while badges are on and the roster holds them. */
    public static boolean isUser(UUID id) {
        if (id == null) {
            return false;
        }
        boolean local;
        try {
            local = Platform.get().world().localPlayer().map(LevelView.PlayerView::id).map(id::equals).orElse(false);
        } catch (RuntimeException e) {
            local = false;
        }
        return local || (badgesEnabled() && ROSTER.contains(id));
    }

    public static void markOstrelUsers(Collection<UUID> ids) {
        ROSTER.mergeService(ids);
    }
}
