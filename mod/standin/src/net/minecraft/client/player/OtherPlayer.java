package net.minecraft.client.player;

/**
 * Another player a level of the stand-in shows. The game's class for such players is not declared, and a
 * client player's constructor is the game's own (no public source shows one), so this class sits beside
 * it, is not public, and the stand-in builds it through {@code GameInternals.construct}.
 */
final class OtherPlayer extends AbstractClientPlayer {
    private OtherPlayer() {}
}
