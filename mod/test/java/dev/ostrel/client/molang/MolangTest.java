package dev.ostrel.client.molang;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.avatar.AvatarContexts;
import java.util.ArrayList;
import java.util.List;
import java.util.SplittableRandom;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

class MolangTest {
    private MolangParser parser;
    private MolangScope scope;
    private final List<String> warnings = new ArrayList<>();

    @BeforeEach
    void setUp() {
        parser = new MolangParser(new MolangSymbols(), MolangLibrary.standard());
        scope = parser.newScope();
        MolangLog.resetOnce();
        MolangLog.setSink(warnings::add);
    }

    @AfterEach
    void tearDown() {
        MolangLog.setSink(null);
        MolangLog.resetOnce();
    }

    private double eval(String source) {
        return parser.compile(source).eval(scope);
    }

    private MolangParseException error(String source) {
        return assertThrows(MolangParseException.class, () -> parser.compile(source));
    }

    @ParameterizedTest(name = "{0} = {1}")
    @CsvSource(delimiterString = " => ", quoteCharacter = '`', textBlock = """
            1 + 2 * 3 => 7
            1 - 2 - 3 => -4
            (1 + 2) * 3 => 9
            2 * 3 + 4 * 5 => 26
            10 / 4 => 2.5
            1 / 0 => 0
            -2 * 3 => -6
            - -2 => 2
            +3 => 3
            !0 => 1
            !5 => 0
            1 < 2 => 1
            2 <= 2 => 1
            3 > 4 => 0
            3 >= 4 => 0
            1 == 1 => 1
            1 != 1 => 0
            1 + 1 == 2 => 1
            1 < 2 == 1 => 1
            0 || 1 && 0 => 0
            1 || 0 && 0 => 1
            2 && 3 => 1
            1 ? 2 : 3 => 2
            0 ? 2 : 3 => 3
            0 ? 5 => 0
            v.c = 1; 0 ? 1 : v.c ? 2 : 3 => 2
            v.c = 0; 1 ? 5 : v.c ? 2 : 3 => 5
            v.x = v.y = 2; v.x + v.y => 4
            t.a = 1; return t.a + 1; => 2
            q.missing ?? 5 => 5
            v.unset ?? 5 => 5
            v.zero = 0; v.zero ?? 5 => 0
            (0 / 0) ?? 5 => 0
            v.never > 0 => 0
            !v.never => 1
            true + true => 2
            'abc' == 'abc' => 1
            'abc' == "abd" => 0
            if (1) { 5 } else { 6 } => 5
            if (0) { 5 } => 0
            if (0) { 5 } else if (1) { 7 } else { 8 } => 7
            v.a = 1; if (v.a) { return 10; } 20 => 10
            v.a = 0; if (v.a) { return 10; } 20 => 20
            { 1; 2 } => 2
            ({ t.x = 3; t.x * 2 }) + 1 => 7
            return; => 0
            ;; 4 ;; => 4
            1e2 + .5 => 100.5
            /* note */ 4 // trailing => 4
            math.abs(-3) => 3
            math.sin(90) => 1
            math.cos(180) => -1
            math.tan(45) => 1
            math.asin(1) => 90
            math.acos(1) => 0
            math.atan(1) => 45
            math.atan2(1, 1) => 45
            math.ceil(1.2) => 2
            math.floor(-1.2) => -2
            math.trunc(-2.7) => -2
            math.round(2.5) => 3
            math.round(-2.5) => -2
            math.clamp(15, 10, 0) => 10
            math.clamp(-5, 0, 10) => 0
            math.exp(0) => 1
            math.ln(1) => 0
            math.log(1000) => 3
            math.sqrt(16) => 4
            math.pow(2, 10) => 1024
            math.max(1, 2) => 2
            math.min(1, 2) => 1
            math.mod(-7, 3) => -1
            math.mod(7, 0) => 0
            math.lerp(0, 10, 0.25) => 2.5
            math.lerp(0, 10, 2) => 10
            math.lerprotate(350, 10, 0.5) => 360
            math.min_angle(180) => -180
            math.min_angle(190) => -170
            math.min_angle(-190) => 170
            math.hermite_blend(0.5) => 0.5
            math.random(1, 1) => 1
            math.die_roll(0, 1, 2) => 0
            math.die_roll_integer(3, 2.9, 2.1) => 6
            """)
    void evaluates(String source, double expected) {
        assertEquals(expected, eval(source), 1e-9);
    }

    @Test
    void piIsBuiltIn() {
        assertEquals(Math.PI, eval("pi"));
        assertEquals(Math.PI, eval("math.pi"));
    }

    @ParameterizedTest(name = "{0} -> {1}")
    @CsvSource(delimiterString = " => ", quoteCharacter = '`', textBlock = """
            x => unknown identifier 'x' — names need a namespace (q./v./t./c./option./a.)
            v. => incomplete name 'v.'
            foo.bar => unknown namespace 'foo' in 'foo.bar'
            math.sin => 'math.sin' is a function — call it as math.sin(…)
            math.nope(1) => unknown function 'math.nope'
            math.sin(1, 2) => 'math.sin' takes 1 argument(s), got 2
            math.random(1, 2, 3) => 'math.random' takes 0…2 argument(s), got 3
            1 + => unexpected end of expression
            1 2 => expected ';' between statements, found 2
            (1 => expected ')', found end of expression
            1 ) => unexpected )
            option.x = 1 => cannot assign to option.x
            a.x = 1 => cannot assign to arg.x
            1 = 2 => left side of '=' must be a variable, temp or context name
            q.x = 1 => left side of '=' must be a variable, temp or context name
            if (1) 2 => expected '{' after if/else, found 2
            v.x = return => 'return' is not allowed here
            'abc => unterminated string literal
            /* open => unterminated block comment
            1 @ 2 => unexpected character '@'
            """)
    void refuses(String source, String message) {
        assertEquals(message, error(source).detail());
    }

    @Test
    void errorCarriesPositionAndExcerpt() {
        MolangParseException e = error("1 +\n  x");
        assertEquals(6, e.offset());
        assertEquals(2, e.line());
        assertEquals(3, e.column());
        assertEquals("unknown identifier 'x' — names need a namespace (q./v./t./c./option./a.) (at offset 6: …1 +   x…)",
                e.getMessage());
    }

    @Test
    void nestingAndLengthLimits() {
        assertEquals(1, eval("(".repeat(30) + "1" + ")".repeat(30)));
        assertEquals("expression nests deeper than 64 levels",
                error("(".repeat(70) + "1" + ")".repeat(70)).detail());
        assertEquals("expression nests deeper than 64 levels", error("-".repeat(80) + "1").detail());
        String huge = "1+".repeat(32768) + "1";
        MolangParseException e = error(huge);
        assertEquals("expression is 65537 characters — the limit is 65536", e.detail());
        assertEquals(80, e.source().length());
        assertEquals(0, e.offset());
    }

    @Test
    void blankTextIsZeroAndNumbersAloneAreValid() {
        assertSame(MolangExpr.ZERO, parser.compile(""));
        assertSame(MolangExpr.ZERO, parser.compile("  "));
        assertSame(MolangExpr.ZERO, parser.compile(null));
        assertEquals(42, eval("42"));
    }

    @Test
    void tempsResetEachEvaluationWhileVariablesPersist() {
        MolangExpr temp = parser.compile("t.a = t.a + 1");
        assertEquals(1, temp.eval(scope));
        assertEquals(1, temp.eval(scope));
        MolangExpr variable = parser.compile("v.a = v.a + 1");
        assertEquals(1, variable.eval(scope));
        assertEquals(2, variable.eval(scope));
        scope.clearValues();
        assertEquals(1, variable.eval(scope));
    }

    @Test
    void shortAndLongPrefixesNameOneSlot() {
        scope.setVariable("speed", 3);
        assertEquals(3, eval("variable.speed"));
        assertEquals(3, eval("v.speed"));
        eval("context.k = 4");
        assertEquals(4, scope.context("k"));
        scope.setOption("size", 2);
        assertEquals(2, eval("option.size * 1"));
    }

    @Test
    void queriesAskTheResolverByKnownSlots() {
        int lifeTime = scope.querySlot("life_time");
        List<Integer> asked = new ArrayList<>();
        scope.setQueryResolver(new MolangQueryResolver() {
            @Override
            public double query(int slot) {
                return 2.5;
            }

            @Override
            public boolean knows(int slot) {
                asked.add(slot);
                return slot == lifeTime;
            }
        });
        assertEquals(5, eval("q.life_time * 2"));
        assertEquals(2.5, eval("query.life_time"));
        assertEquals(2.5, eval("q.life_time ?? 9"));
        assertEquals(1, asked.size(), "the known state is cached per scope");
        assertEquals(0, eval("q.other + q.other"));
        assertEquals(9, eval("q.other ?? 9"));
        assertEquals(List.of("Molang: unknown query query.other - evaluates to 0"), warnings);
        scope.setQueryResolver(null);
        assertEquals(0, eval("q.life_time"));
    }

    @Test
    void randomComesFromTheScopeGenerator() {
        scope.setRandom(new SplittableRandom(7));
        for (int i = 0; i < 200; i++) {
            double r = eval("math.random_integer(3, 1)");
            assertTrue(r == 1 || r == 2 || r == 3, "got " + r);
            double u = eval("math.random()");
            assertTrue(u >= 0 && u < 1);
            double bit = eval("math.random_integer()");
            assertTrue(bit == 0 || bit == 1);
            double d = eval("math.die_roll(2, 1, 3)");
            assertTrue(d >= 2 && d < 6);
        }
    }

    @Test
    void dieRollsAreCappedWithOneWarning() {
        assertEquals(1024, eval("math.die_roll_integer(5000, 1, 1)"));
        assertEquals(1024, eval("math.die_roll_integer(5000, 1, 1)"));
        assertEquals(List.of("Molang: math.die_roll asked for 5000 rolls — capped at 1024"), warnings);
    }

    @Test
    void foldsConstantsAndDecidedBranches() {
        assertTrue(parser.compile("1 + 2 * 3").isConstant());
        assertEquals(2, parser.compile("math.sin(90) * 2").constantValue(), 1e-12);
        assertTrue(parser.compile("0 && v.x").isConstant());
        assertTrue(parser.compile("1 || v.x").isConstant());
        assertTrue(parser.compile("1 ? 4 : v.x").isConstant());
        assertTrue(parser.compile("if (0) { v.x } else { 3 }").isConstant());
        assertFalse(parser.compile("math.random()").isConstant());
        assertFalse(parser.compile("v.x + 1").isConstant());
        assertFalse(parser.compile("1 && v.x").isConstant());
    }

    @Test
    void compilesEachTextOnceAndCachesNoFailure() {
        MolangExpr a = parser.compile("v.a * 2");
        assertSame(a, parser.compile("v.a * 2"));
        int size = parser.cacheSize();
        error("v.a *");
        assertEquals(size, parser.cacheSize());
        parser.clearCache();
        assertEquals(0, parser.cacheSize());
    }

    @Test
    void stringsInternToStableNumbers() {
        double a = eval("'walk'");
        assertEquals(a, eval("'walk' + 0"));
        assertEquals("walk", parser.symbols().string((int) a).orElseThrow());
    }

    @Test
    void definedFunctionsTakeArgumentsAndMayBeRedefined() {
        parser.defineFunctions("t1.add(a, b) = a.a + a.b; t1.twice(x) = t1.add(a.x, a.x);");
        MolangExpr call = parser.compile("t1.add(2, 3)");
        assertEquals(5, call.eval(scope));
        assertEquals(8, eval("t1.twice(4)"));
        parser.defineFunctions("t1.add(a, b) = a.a * a.b;");
        assertEquals(6, call.eval(scope), "compiled calls see the new body");
    }

    @Test
    void definedFunctionsShareTempsAndRestoreArguments() {
        parser.defineFunctions("""
                t5.f(x) = { t.y = a.x * 2; return t.y + 1; };
                t5.g(x) = a.x + t5.f(a.x + 1) + a.x;
                """);
        assertEquals(7, eval("t5.f(3)"));
        assertEquals(7, eval("t5.g(1)"), "a.x is restored after the inner call");
        assertEquals(2, eval("t5.f(1); t.y"), "a function and its caller share temps");
    }

    @ParameterizedTest(name = "{0} -> {1}")
    @CsvSource(delimiterString = " => ", quoteCharacter = '`', textBlock = """
            f() = 1; => function 'f' needs a namespace, e.g. ostrel.f
            t2.f(a) = a.b; => argument 'a.b' is not declared by this function
            t3.f() = ; => function 't3.f' has an empty body
            t4.f(v.x) = 1; => argument names use the arg namespace: 'a.x' or a bare name
            t6.f() = (1; => unterminated function body
            t7.f( = 1; => expected an argument name, found =
            t8.f() 1; => expected '=', found 1
            x.f() = x.g(); x.g() = x.f(); => recursive function 'x.f' — Molang has no recursion (x.f → x.g → x.f)
            """)
    void refusesBadLibraries(String text, String message) {
        MolangParseException e = assertThrows(MolangParseException.class, () -> parser.defineFunctions(text));
        assertEquals(message, e.detail());
    }

    @Test
    void aRefusedLibraryBindsNothing() {
        parser.defineFunctions("y.f() = 1;");
        MolangExpr call = parser.compile("y.f()");
        assertThrows(MolangParseException.class, () -> parser.defineFunctions("y.f() = 2; y.g() = y.g();"));
        assertEquals(1, call.eval(scope), "the reused entry keeps its body");
        assertEquals(0, eval("y.g()"), "a new entry stays declared and answers 0");
    }

    @ParameterizedTest
    @ValueSource(strings = {"sine", "quad", "cubic", "quart", "quint", "expo", "circ", "back", "elastic", "bounce"})
    void libraryEasingsMeetTheirEnds(String family) {
        AvatarContexts.init();
        MolangParser p = MolangParser.defaultParser();
        MolangScope s = p.newScope();
        for (String form : List.of("in", "out", "in_out")) {
            String f = "ostrel.ease_" + form + "_" + family;
            assertEquals(0, p.compile(f + "(0)").eval(s), 1e-6, f + "(0)");
            assertEquals(1, p.compile(f + "(1)").eval(s), 1e-6, f + "(1)");
        }
        assertEquals(0.5, p.compile("ostrel.ease_in_out_" + family + "(0.5)").eval(s), 1e-6);
    }

    @Test
    void libraryWavesFollowLifeTime() {
        AvatarContexts.init();
        MolangParser p = MolangParser.defaultParser();
        MolangScope s = p.newScope();
        int lifeTime = s.querySlot("life_time");
        int yVelocity = s.querySlot("y_velocity");
        s.setQueryResolver(slot -> slot == lifeTime ? 0.25 : (slot == yVelocity ? 4 : 0));
        assertEquals(2, p.compile("ostrel.sin(1, 2, 0)").eval(s), 1e-9);
        assertEquals(0, p.compile("ostrel.cos(1, 2, 0)").eval(s), 1e-9);
        assertEquals(3, p.compile("ostrel.sinw(1, 3)").eval(s), 1e-9);
        assertEquals(0, p.compile("ostrel.movewave(1, 2, 3) + ostrel.speed_vibration(5)").eval(s));
        assertEquals(0.5, p.compile("ostrel.sigmoid(0, 3)").eval(s), 1e-9);
        assertEquals(0.5, p.compile("ostrel.highfalloff(1, 1)").eval(s), 1e-9);
        assertEquals(1, p.compile("ostrel.smoothmin(1, 5, 0.1)").eval(s), 1e-9);
        assertEquals(2, p.compile("ostrel.smoothclamp(9, 0, 2, 0.01)").eval(s), 1e-6);
        assertEquals(1, p.compile("ostrel.interval(1, 0.5)").eval(s));
        assertEquals(1, p.compile("ostrel.is_jumping()").eval(s));
        assertEquals(0.5, p.compile("ostrel.linear_wave(0.25, 0)").eval(s), 1e-9);
        assertEquals(1, p.compile("ostrel.lopsided_wave(1, 1, 0.25)").eval(s), 1e-9);
        s.setContext("tick_step3", 42);
        assertEquals(42, p.compile("ostrel.tick_step(3.7)").eval(s));
        assertEquals(s.context("tick_step10"), p.compile("ostrel.tick_step(99)").eval(s));
    }
}
