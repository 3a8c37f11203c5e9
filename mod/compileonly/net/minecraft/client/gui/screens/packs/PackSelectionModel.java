package net.minecraft.client.gui.screens.packs;

public class PackSelectionModel {
    private PackSelectionModel() {}

}
