package dev.ostrel.fakegame;

import java.io.File;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.lang.management.GarbageCollectorMXBean;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.security.MessageDigest;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * A scriptable stand-in for the game. It first writes {@code fake-launch.json} into its working
 * folder (or the folder named by OSTREL_FAKE_GAME_OUT): what it was started with, the access token
 * hashed. Then it runs the scenario file named by OSTREL_FAKE_GAME_SCENARIO, one command a line
 * (see tests/fakes/README.md); without one it prints two lines and waits to be stopped.
 */
public final class FakeGame {
  private static final OutputStream OUT = new FileOutputStream(FileDescriptor.out);
  private static final OutputStream ERR = new FileOutputStream(FileDescriptor.err);

  private FakeGame() {}

  public static void run(String[] args) throws Exception {
    writeLaunchRecord(args);
    String scenario = System.getenv("OSTREL_FAKE_GAME_SCENARIO");
    if (scenario == null || scenario.isEmpty()) {
      line(OUT, "[00:00:00] [main/INFO]: (Minecraft) Setting user: " + argAfter(args, "--username"));
      line(OUT, "[00:00:01] [Render thread/INFO]: (ostrel) startup: click-to-title 1.5s");
      endTrainingAtTitle();
      hang();
      return;
    }
    List<String> commands = Files.readAllLines(Paths.get(scenario), StandardCharsets.UTF_8);
    for (String command : commands) step(command.strip().isEmpty() ? "" : command);
    System.exit(0);
  }

  private static void step(String command) throws Exception {
    if (command.isEmpty() || command.startsWith("#")) return;
    int space = command.indexOf(' ');
    String verb = space < 0 ? command : command.substring(0, space);
    String rest = space < 0 ? "" : command.substring(space + 1);
    switch (verb) {
      case "out" -> line(OUT, rest);
      case "err" -> line(ERR, rest);
      case "raw-out" -> raw(OUT, unescape(rest));
      case "raw-err" -> raw(ERR, unescape(rest));
      case "lines" -> lines(rest);
      case "flood" -> flood(Long.parseLong(rest.strip()));
      case "crash" -> line(OUT, "#@!@# Game crashed! Crash report saved to: #@!@# crash-reports/crash-fake.txt");
      case "startup" -> {
        line(OUT, "[00:00:01] [Render thread/INFO]: (ostrel) startup: click-to-title " + rest.strip() + "s");
        endTrainingAtTitle();
      }
      case "sleep" -> Thread.sleep(Long.parseLong(rest.strip()));
      case "write" -> write(rest);
      case "copy" -> copy(rest);
      case "wait-file" -> waitFile(rest.strip());
      case "child" -> child(rest.strip());
      case "close-stdout" -> OUT.close();
      case "exit" -> System.exit(Integer.parseInt(rest.strip()));
      case "halt" -> Runtime.getRuntime().halt(Integer.parseInt(rest.strip()));
      case "hang" -> hang();
      case "bench" -> bench(rest);
      case "label" -> {
        int at = rest.indexOf(' ');
        if (at > 0 && rest.substring(0, at).equals(System.getProperty("ostrel.bench.label", ""))) step(rest.substring(at + 1));
      }
      default -> throw new IllegalArgumentException("unknown scenario command: " + command);
    }
  }

  // "lines N [out|err] [PREFIX]": N lines "PREFIX i", i from 1 (prefix "line" by default).
  private static void lines(String rest) throws IOException {
    String[] parts = rest.strip().split(" ", 3);
    long n = Long.parseLong(parts[0]);
    OutputStream to = parts.length > 1 && parts[1].equals("err") ? ERR : OUT;
    String prefix = parts.length > 2 ? parts[2] : "line";
    StringBuilder batch = new StringBuilder();
    for (long i = 1; i <= n; i++) batch.append(prefix).append(' ').append(i).append('\n');
    raw(to, batch.toString().getBytes(StandardCharsets.UTF_8));
  }

  // N numbered lines as fast as the pipe takes them, written in large blocks.
  private static void flood(long n) throws IOException {
    StringBuilder block = new StringBuilder(1 << 17);
    for (long i = 1; i <= n; i++) {
      block.append("[00:00:02] [Render thread/INFO]: (flood) line ").append(i).append('\n');
      if (block.length() > (1 << 16)) {
        OUT.write(block.toString().getBytes(StandardCharsets.UTF_8));
        block.setLength(0);
      }
    }
    OUT.write(block.toString().getBytes(StandardCharsets.UTF_8));
    OUT.flush();
  }

  // "write PATH TEXT": TEXT (escapes decoded) into PATH, relative to the working folder.
  private static void write(String rest) throws IOException {
    int space = rest.indexOf(' ');
    String path = space < 0 ? rest : rest.substring(0, space);
    byte[] bytes = space < 0 ? new byte[0] : unescape(rest.substring(space + 1));
    Path target = Paths.get(path);
    if (target.getParent() != null) Files.createDirectories(target.getParent());
    Files.write(target, bytes);
  }

  // "copy FROM TO": the file FROM, as it is now, to TO (both relative to the working folder), as a
  // game reads its options at start.
  private static void copy(String rest) throws IOException {
    String[] paths = rest.strip().split(" ", 2);
    Path target = Paths.get(paths[1]);
    if (target.getParent() != null) Files.createDirectories(target.getParent());
    Files.copy(Paths.get(paths[0]), target, StandardCopyOption.REPLACE_EXISTING);
  }

  // "bench LABEL NANOS...": for the side whose ostrel.bench.label is LABEL, the in-game mod's
  // benchmark output: frames taken in turn from NANOS until they cover the measured seconds, a
  // frame of 1 s or more counted as a stall and left out of the frames file, then the frames file
  // and the report (schema 4) beside the out stem, both written through a temp file and a rename.
  private static void bench(String rest) throws IOException {
    String[] parts = rest.strip().split(" +");
    if (!parts[0].equals(System.getProperty("ostrel.bench.label", ""))) return;
    long[] cycle = new long[parts.length - 1];
    for (int i = 1; i < parts.length; i++) cycle[i - 1] = Long.parseLong(parts[i]);
    int measure = Integer.parseInt(System.getProperty("ostrel.bench", "0").strip());
    int warmup = Integer.parseInt(System.getProperty("ostrel.bench.warmup", "20").strip());
    String out = System.getProperty("ostrel.bench.out", "ostrel-bench");
    String scene = System.getProperty("ostrel.bench.scene", "default").strip().toLowerCase(java.util.Locale.ROOT);
    List<Long> frames = new ArrayList<>();
    long covered = 0, stalls = 0, stallTotal = 0, longest = 0;
    for (int i = 0; cycle.length > 0 && covered < measure * 1_000_000_000L; i++) {
      long f = cycle[i % cycle.length];
      covered += f;
      longest = Math.max(longest, f);
      if (f >= 1_000_000_000L) {
        stalls++;
        stallTotal += f;
      } else {
        frames.add(f);
      }
    }
    StringBuilder csv = new StringBuilder("frameNanos\n");
    double sum = 0;
    for (long f : frames) {
      csv.append(f).append('\n');
      sum += f;
    }
    Path framesFile = Paths.get(out + "-frames.csv");
    writeAtomically(framesFile, csv.toString());
    String display = "{\"requested\": false, \"attempts\": 0, \"achieved\": false, \"widthAtMeasure\": 1280, "
        + "\"heightAtMeasure\": 720, \"widthAtReport\": 1280, \"heightAtReport\": 720, \"fullscreenAtReport\": false, "
        + "\"monitorWidth\": 1920, \"monitorHeight\": 1080}";
    StringBuilder json = new StringBuilder("{\n");
    field(json, "schema", "4");
    field(json, "label", quote(parts[0]));
    field(json, "display", display);
    field(json, "framesFile", quote(framesFile.getFileName().toString()));
    field(json, "world", quote(System.getProperty("ostrel.bench.world", "ostrel-bench")));
    field(json, "scene", quote(scene));
    field(json, "shadersActive", "false");
    field(json, "seed", "20260703");
    field(json, "warmupSecs", String.valueOf(warmup));
    field(json, "measureSecs", String.valueOf(measure));
    field(json, "frames", String.valueOf(frames.size()));
    field(json, "avgFps", String.valueOf(sum <= 0 ? 0 : Math.round(10 * frames.size() / (sum / 1e9)) / 10.0));
    field(json, "stallCount", String.valueOf(stalls));
    field(json, "stallTotalMs", String.valueOf(Math.round(stallTotal / 1e5) / 10.0));
    field(json, "maxFrameMs", String.valueOf(Math.round(longest / 1e4) / 100.0));
    json.append("  \"renderDistance\": 12\n}\n");
    writeAtomically(Paths.get(out + ".json"), json.toString());
  }

  private static void writeAtomically(Path target, String text) throws IOException {
    Path dir = target.toAbsolutePath().getParent();
    Path tmp = Files.createTempFile(dir, target.getFileName().toString(), ".tmp");
    Files.writeString(tmp, text, StandardCharsets.UTF_8);
    Files.move(tmp, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
  }

  // The processors this process may run on, as /proc/self/status lists them ("" when unknown).
  private static String cpusAllowed() {
    try {
      for (String line : Files.readAllLines(Paths.get("/proc/self/status"), StandardCharsets.UTF_8))
        if (line.startsWith("Cpus_allowed_list:")) return line.substring(line.indexOf(':') + 1).strip();
    } catch (IOException | RuntimeException e) {
      return "";
    }
    return "";
  }

  // Until PATH exists, at most the tests' event ceiling (tests/support/wait.hpp): a go signal
  // that never comes ends the game, saying so, instead of leaving it waiting.
  private static void waitFile(String path) throws InterruptedException {
    long end = System.nanoTime() + 300_000_000_000L;
    while (!new File(path).exists()) {
      if (System.nanoTime() - end >= 0) {
        System.err.println("wait-file: " + path + " never appeared");
        System.err.flush();
        Runtime.getRuntime().halt(3);
      }
      Thread.sleep(5);
    }
  }

  // "child MS": a child process that inherits our stdout and stderr and lives MS milliseconds.
  private static void child(String ms) throws IOException {
    String seconds = String.valueOf(Math.max(1, Long.parseLong(ms)) / 1000.0);
    new ProcessBuilder("sleep", seconds).redirectInput(ProcessBuilder.Redirect.INHERIT)
        .redirectOutput(ProcessBuilder.Redirect.INHERIT).redirectError(ProcessBuilder.Redirect.INHERIT).start();
  }

  // What the in-game mod does at the first title screen of an AOT training run: a thread of its own
  // ends the recording inside the runtime, and an exit that begins meanwhile waits for it (one
  // that began first never sees it started).
  private static final Object TRAINING = new Object();
  private static boolean exiting, writing;

  private static void endTrainingAtTitle() {
    if (!ManagementFactory.getRuntimeMXBean().getInputArguments().contains("-XX:AOTMode=record")) return;
    try {
      Runtime.getRuntime().addShutdownHook(new Thread(() -> {
        synchronized (TRAINING) {
          exiting = true;
          // The write takes moments; past the ceiling the exit goes on rather than hang a test.
          long deadline = System.nanoTime() + 300_000_000_000L;
          while (writing) {
            long left = (deadline - System.nanoTime()) / 1_000_000L;
            if (left <= 0) return;
            try {
              TRAINING.wait(left);
            } catch (InterruptedException e) {
              return;
            }
          }
        }
      }));
    } catch (IllegalStateException exitUnderWay) {
      return;
    }
    Thread t = new Thread(() -> {
      synchronized (TRAINING) {
        if (exiting) return;
        writing = true;
      }
      try {
        ManagementFactory.getPlatformMBeanServer().invoke(new javax.management.ObjectName("com.sun.management:type=DiagnosticCommand"),
            "aotEndRecording", new Object[0], new String[0]);
      } catch (Exception e) {
        // A runtime that cannot end it writes the configuration in its exit.
      } finally {
        synchronized (TRAINING) {
          writing = false;
          TRAINING.notifyAll();
        }
      }
    }, "aot-training");
    t.setDaemon(true);
    t.start();
  }

  private static void hang() throws InterruptedException {
    while (true) Thread.sleep(60_000);  // wait-bound: "hang" lasts until the test ends the game
  }

  private static void line(OutputStream to, String text) throws IOException {
    byte[] body = unescape(text);
    byte[] withEnd = Arrays.copyOf(body, body.length + 1);
    withEnd[body.length] = '\n';
    raw(to, withEnd);
  }

  private static void raw(OutputStream to, byte[] bytes) throws IOException {
    to.write(bytes);
    to.flush();
  }

  // Text as UTF-8 with \n, \r, \t, \\ and \xHH (one raw byte) decoded.
  static byte[] unescape(String text) {
    byte[] utf8 = text.getBytes(StandardCharsets.UTF_8);
    java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream(utf8.length);
    for (int i = 0; i < utf8.length; i++) {
      byte b = utf8[i];
      if (b != '\\' || i + 1 >= utf8.length) {
        out.write(b);
        continue;
      }
      char next = (char) utf8[++i];
      switch (next) {
        case 'n' -> out.write('\n');
        case 'r' -> out.write('\r');
        case 't' -> out.write('\t');
        case '\\' -> out.write('\\');
        case 'x' -> {
          if (i + 2 < utf8.length) {
            out.write(Integer.parseInt(new String(utf8, i + 1, 2, StandardCharsets.US_ASCII), 16));
            i += 2;
          } else {
            out.write('\\');
            out.write('x');
          }
        }
        default -> {
          out.write('\\');
          out.write(next);
        }
      }
    }
    return out.toByteArray();
  }

  private static String argAfter(String[] args, String name) {
    for (int i = 0; i + 1 < args.length; i++) if (args[i].equals(name)) return args[i + 1];
    return "";
  }

  private static void writeLaunchRecord(String[] args) throws Exception {
    StringBuilder json = new StringBuilder("{\n");
    List<String> argv = new ArrayList<>();
    for (int i = 0; i < args.length; i++) {
      boolean token = i > 0 && args[i - 1].equals("--accessToken");
      argv.add(token ? "sha256:" + sha256(args[i]) : args[i]);
    }
    field(json, "argv", list(argv));
    String cp = System.getProperty("java.class.path", "");
    field(json, "classpath_text", quote(cp));
    field(json, "classpath", list(cp.isEmpty() ? List.of() : Arrays.asList(cp.split(File.pathSeparator, -1))));
    Map<String, String> props = new TreeMap<>();
    for (String key : System.getProperties().stringPropertyNames()) {
      if (key.startsWith("ostrel.") || key.startsWith("fabric.") || key.startsWith("log4j.")) {
        props.put(key, System.getProperty(key));
      }
    }
    field(json, "properties", map(props));
    field(json, "input_arguments", list(ManagementFactory.getRuntimeMXBean().getInputArguments()));
    field(json, "max_memory", String.valueOf(Runtime.getRuntime().maxMemory()));
    List<String> gcs = new ArrayList<>();
    for (GarbageCollectorMXBean gc : ManagementFactory.getGarbageCollectorMXBeans()) gcs.add(gc.getName());
    field(json, "gc_names", list(gcs));
    List<String> javaVars = new ArrayList<>();
    for (String name : new TreeMap<>(System.getenv()).keySet()) {
      if (name.startsWith("JAVA_") || name.startsWith("_JAVA_") || name.startsWith("JDK_") || name.equals("CLASSPATH")) {
        javaVars.add(name);
      }
    }
    field(json, "java_variables", list(javaVars));
    field(json, "cwd", quote(Paths.get("").toAbsolutePath().toString()));
    field(json, "java_version", quote(System.getProperty("java.version", "")));
    field(json, "loader", quote(System.getProperty("fakegame.loader", "")));
    field(json, "pid", String.valueOf(ProcessHandle.current().pid()));
    field(json, "cpus_allowed", quote(cpusAllowed()));
    String modsDir = System.getProperty("fabric.modsFolder", "mods");
    String[] mods = new File(modsDir).list();
    List<String> modList = mods == null ? List.of() : new ArrayList<>(Arrays.asList(mods));
    modList = new ArrayList<>(modList);
    modList.sort(null);
    json.append("  \"mods\": ").append(list(modList)).append("\n}\n");

    String outDir = System.getenv("OSTREL_FAKE_GAME_OUT");
    Path dir = Paths.get(outDir == null || outDir.isEmpty() ? "" : outDir).toAbsolutePath();
    Path tmp = dir.resolve("fake-launch.json.tmp");
    Files.writeString(tmp, json.toString(), StandardCharsets.UTF_8);
    Files.move(tmp, dir.resolve("fake-launch.json"), StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
    // A benchmark side also keeps its own copy, so the record of side A outlives side B's start.
    String label = System.getProperty("ostrel.bench.label", "");
    if (label.matches("[A-Za-z]+")) writeAtomically(dir.resolve("fake-launch-" + label + ".json"), json.toString());
  }

  private static String sha256(String text) throws Exception {
    byte[] d = MessageDigest.getInstance("SHA-256").digest(text.getBytes(StandardCharsets.UTF_8));
    StringBuilder hex = new StringBuilder();
    for (byte b : d) hex.append(String.format("%02x", b & 0xff));
    return hex.toString();
  }

  private static void field(StringBuilder json, String name, String value) {
    json.append("  ").append(quote(name)).append(": ").append(value).append(",\n");
  }

  private static String list(List<String> items) {
    StringBuilder s = new StringBuilder("[");
    for (int i = 0; i < items.size(); i++) s.append(i == 0 ? "" : ", ").append(quote(items.get(i)));
    return s.append(']').toString();
  }

  private static String map(Map<String, String> items) {
    StringBuilder s = new StringBuilder("{");
    boolean first = true;
    for (Map.Entry<String, String> e : items.entrySet()) {
      s.append(first ? "" : ", ").append(quote(e.getKey())).append(": ").append(quote(e.getValue()));
      first = false;
    }
    return s.append('}').toString();
  }

  private static String quote(String text) {
    StringBuilder s = new StringBuilder("\"");
    for (char c : text.toCharArray()) {
      switch (c) {
        case '"' -> s.append("\\\"");
        case '\\' -> s.append("\\\\");
        case '\n' -> s.append("\\n");
        case '\r' -> s.append("\\r");
        case '\t' -> s.append("\\t");
        default -> {
          if (c < 0x20) s.append(String.format("\\u%04x", (int) c));
          else s.append(c);
        }
      }
    }
    return s.append('"').toString();
  }
}
