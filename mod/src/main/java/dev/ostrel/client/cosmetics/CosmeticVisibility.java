package dev.ostrel.client.cosmetics;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticsApi;
import dev.ostrel.client.api.cosmetics.WearerState;
import dev.ostrel.client.cosmetics.data.DataCosmetic;
import dev.ostrel.client.cosmetics.data.HideRules;

/** Whether worn equipment hides a piece on a player. */
public final class CosmeticVisibility {
    private CosmeticVisibility() {}

    public static boolean shows(Cosmetic piece, WearerState state) {
        if (!(piece instanceof DataCosmetic d) || CosmeticsApi.isPreviewId(state.entityId())) {
            return true;
        }
        String value = CosmeticsManager.optionForState(state.entityId(), d.id(), "hide_with").orElse(null);
        int mask = HideRules.effective(d.descriptor().hideWith, value);
        return mask == 0 || !HideRules.hidden(mask, state.worn());
    }

    static boolean hidesHat(Cosmetic piece) {
        if (piece instanceof DataCosmetic d) {
            for (String s : d.descriptor().hideVanilla) {
                if (s.equalsIgnoreCase("HAT_LAYER")) {
                    return true;
                }
            }
        }
        return false;
    }
}
