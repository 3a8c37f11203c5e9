// A stand-in for the game's JVM: it runs until killed with a few idle threads, takes the game's
// arguments ("--gameDir DIR" among them) and, given "--report FILE", writes what the JVM sees of
// its processors there (availableProcessors=N), atomically, once its threads are running.
// Run it in source-file mode: java [jvm options] PinnedGame.java ARGS...
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;

public class PinnedGame {
  public static void main(String[] args) throws Exception {
    String report = null;
    for (int i = 0; i + 1 < args.length; i++) if (args[i].equals("--report")) report = args[i + 1];
    for (int i = 0; i < 4; i++) {
      Thread t = new Thread(() -> {
        try {
          Thread.sleep(Long.MAX_VALUE);
        } catch (InterruptedException e) {
          // ends with the process
        }
      }, "worker-" + i);
      t.setDaemon(true);
      t.start();
    }
    if (report != null) {
      Path tmp = Path.of(report + ".tmp");
      Files.writeString(tmp, "availableProcessors=" + Runtime.getRuntime().availableProcessors() + "\n");
      Files.move(tmp, Path.of(report), StandardCopyOption.ATOMIC_MOVE);
    }
    Thread.sleep(Long.MAX_VALUE);
  }
}
