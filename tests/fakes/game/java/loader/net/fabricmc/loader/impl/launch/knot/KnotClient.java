package net.fabricmc.loader.impl.launch.knot;

// The fake loader's entry point: marks that it ran, then hands the arguments to the game's main
// class found on the class path, as the real loader does after it has set the game up.
public final class KnotClient {
  private KnotClient() {}

  public static void main(String[] args) throws Throwable {
    System.setProperty("fakegame.loader", "fake-loader");
    Class<?> game = Class.forName("net.minecraft.client.main.Main");
    try {
      game.getMethod("main", String[].class).invoke(null, (Object) args);
    } catch (java.lang.reflect.InvocationTargetException e) {
      throw e.getCause();
    }
  }
}
