package net.minecraft.client.main;

// The fake game's main class; everything it does lives in dev.ostrel.fakegame.
public final class Main {
  private Main() {}

  public static void main(String[] args) throws Exception {
    dev.ostrel.fakegame.FakeGame.run(args);
  }
}
