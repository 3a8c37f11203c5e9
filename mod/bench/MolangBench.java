import dev.ostrel.client.avatar.AvatarContexts;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangParser;
import dev.ostrel.client.molang.MolangQueryResolver;
import dev.ostrel.client.molang.MolangScope;
import java.util.List;
import java.util.Locale;

/**
 * Figures for evaluating compiled expressions the way content does it: compiled once, evaluated every
 * frame against one scope whose queries change. Prints nanoseconds per evaluation; asserts nothing.
 *
 * <p>Usage: java -cp ostrel-mod.jar:gson.jar MolangBench.java [frames]
 */
public final class MolangBench {
    private static final List<String> EXPRESSIONS = List.of(
            "1 + 2 * 3",
            "math.sin(q.life_time * 360) * 12",
            "v.speed = math.clamp(q.ground_speed / 4, 0, 1); math.lerp(0, 35, v.speed) * math.cos(q.life_time * 720)",
            "q.is_on_ground ? ostrel.sin(1.2, 8, 0) : ostrel.lopsided_wave(0.6, 14, 0.3)",
            "t.a = ostrel.smoothclamp(q.ground_speed, 0, 3, 0.5); ostrel.ease_in_out_elastic(math.mod(q.life_time, 1)) * t.a",
            "if (q.life_time > 2) { return ostrel.linear_wave(q.life_time, 0.1) * 10; } ostrel.sigmoid(q.life_time, 4)");

    private static volatile double sink;

    public static void main(String[] args) {
        int frames = args.length > 0 ? Integer.parseInt(args[0]) : 2_000_000;
        AvatarContexts.init();
        MolangParser parser = MolangParser.defaultParser();
        MolangScope scope = parser.newScope();
        int lifeTime = scope.querySlot("life_time");
        int groundSpeed = scope.querySlot("ground_speed");
        int onGround = scope.querySlot("is_on_ground");
        double[] clock = {0};
        scope.setQueryResolver(new MolangQueryResolver() {
            @Override
            public double query(int slot) {
                if (slot == lifeTime) {
                    return clock[0];
                }
                if (slot == groundSpeed) {
                    return 2.5 + Math.sin(clock[0]);
                }
                return slot == onGround ? ((long) (clock[0] * 3) & 1) : 0;
            }

            @Override
            public boolean knows(int slot) {
                return slot == lifeTime || slot == groundSpeed || slot == onGround;
            }
        });
        System.out.printf(Locale.ROOT, "molang: %d evaluations per expression, java %s%n", frames,
                Runtime.version());
        for (String source : EXPRESSIONS) {
            long c0 = System.nanoTime();
            MolangExpr expr = parser.compile(source);
            long compileNs = System.nanoTime() - c0;
            double acc = 0;
            for (int i = 0; i < frames / 10; i++) {
                clock[0] = i * 0.05;
                acc += expr.eval(scope);
            }
            long t0 = System.nanoTime();
            for (int i = 0; i < frames; i++) {
                clock[0] = i * 0.05;
                acc += expr.eval(scope);
            }
            long ns = System.nanoTime() - t0;
            sink = acc;
            System.out.printf(Locale.ROOT, "%8.1f ns/eval  compile %7.1f us  constant=%-5s  %s%n",
                    (double) ns / frames, compileNs / 1000.0, expr.isConstant(), source);
        }
    }
}
