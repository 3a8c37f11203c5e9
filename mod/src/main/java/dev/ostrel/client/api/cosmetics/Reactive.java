package dev.ostrel.client.api.cosmetics;

/** A piece with the on/off option "reactive". */
public interface Reactive extends Cosmetic {
    String OPTION = "reactive";
    String ON = "on";
    String OFF = "off";
}
