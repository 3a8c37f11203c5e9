package dev.ostrel.client.bedrock.particle;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.bedrock.BedrockSamples;
import dev.ostrel.client.molang.MolangLibrary;
import dev.ostrel.client.molang.MolangLog;
import dev.ostrel.client.molang.MolangParser;
import dev.ostrel.client.molang.MolangScope;
import dev.ostrel.client.molang.MolangSymbols;
import java.io.IOException;
import java.io.OutputStream;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ParticleFormatTest {
    private final MolangParser molang = new MolangParser(new MolangSymbols(), MolangLibrary.standard());

    @AfterEach
    void tearDown() {
        ParticleEffects.clear();
        MolangLog.setSink(null);
        MolangLog.resetOnce();
    }

    static String effect(String components) {
        return effect("", components);
    }

    static String effect(String curves, String components) {
        return "{\"format_version\":\"1.10.0\",\"particle_effect\":{\"description\":{\"identifier\":\"t:fx\"}"
                + (curves.isEmpty() ? "" : ",\"curves\":{" + curves + "}") + ",\"components\":{" + components + "}}}";
    }

    private ParticleEffect parse(String json) {
        return BedrockParticleParser.parse(json, "fx.json", molang);
    }

    @Test
    void unsupportedComponentsAreRefusedWithTheSupportedList() {
        ParticleParseException e = assertThrows(ParticleParseException.class,
                () -> parse(effect("\"minecraft:particle_motion_collision\":{\"coefficient_of_restitution\":0.5}")));
        assertEquals("fx.json > components > minecraft:particle_motion_collision: unsupported component. Supported: "
                + "emitter_rate_steady, emitter_rate_instant, emitter_lifetime_once, emitter_lifetime_looping, "
                + "emitter_lifetime_expression, emitter_shape_point, emitter_shape_sphere, emitter_shape_box, "
                + "emitter_shape_disc, emitter_shape_entity_aabb, emitter_local_space, emitter_initialization, "
                + "particle_lifetime_expression, particle_initial_speed, particle_initial_spin, "
                + "particle_motion_dynamic, particle_motion_parametric, particle_appearance_billboard, "
                + "particle_appearance_tinting, particle_appearance_lighting, particle_kill_plane", e.getMessage());
        assertEquals(21, BedrockParticleParser.supportedComponents().size());
    }

    @Test
    void sampleEffectsReadAsWritten() {
        ParticleEffect embers = BedrockParticleParser.parse(BedrockSamples.read("embers.particle.json"),
                "embers.particle.json", molang);
        assertEquals("brunde:embers", embers.identifier());
        assertEquals(ParticleEffect.Material.PARTICLES_ADD, embers.material());
        assertEquals(ParticleEffect.RateMode.STEADY, embers.rate().mode());
        assertEquals(26, embers.maxParticlesHint());
        assertEquals(ParticleEffect.ShapeType.SPHERE, embers.shape().type());
        assertEquals(0.3, embers.initialSpeed().scalar().constantValue());
        assertEquals("embers_pop", embers.curves().get(0).name());
        assertEquals(ParticleCurve.Type.CATMULL_ROM, embers.curves().get(0).type());
        assertEquals(ParticleEffect.FacingMode.LOOKAT_XYZ, embers.billboard().facing());
        assertEquals(4, embers.tinting().gradient().stops().length);
        assertEquals("brunde:particles/embers.png", ParticleRenderer.textureId(embers));
        assertEquals("eyes(brunde:particles/embers.png)", ParticleRenderer.renderType(embers,
                ParticleRenderer.textureId(embers)));

        ParticleEffect burst = BedrockParticleParser.parse(BedrockSamples.read("sparkle_burst.particle.json"),
                "sparkle_burst.particle.json", molang);
        assertEquals(6, burst.maxParticlesHint());
        assertTrue(burst.localSpace().position());
        assertTrue(burst.shape().surfaceOnly(), "the text \"true\" is a flag");
        assertTrue(burst.lighting());
        assertEquals(new ParticleEffect.KillPlane(0, 1, 0, 0.2), burst.killPlane());
        assertEquals("brunde:textures/particle/sparkle.png", ParticleRenderer.textureId(burst));
        assertEquals(64, parse(effect("")).maxParticlesHint(), "no rate component");
        assertEquals(1000, parse(effect("\"emitter_rate_steady\":{\"max_particles\":\"v.n\"}")).maxParticlesHint());
    }

    @Test
    void prefixesColoursAndGradients() {
        ParticleEffect a = parse(effect("\"minecraft:particle_appearance_tinting\":{\"color\":\"#80FF0000\"}"));
        ParticleEffect b = parse(effect("\"particle_appearance_tinting\":{\"color\":\"#80FF0000\"}"));
        MolangScope s = molang.newScope();
        double[] ca = new double[4];
        double[] cb = new double[4];
        a.tinting().color().eval(s, ca);
        b.tinting().color().eval(s, cb);
        assertArrayEquals(new double[] {1, 0, 0, 128 / 255.0}, ca, 1e-9);
        assertArrayEquals(ca, cb, 1e-12, "with and without the minecraft: prefix");
        parse(effect("\"particle_appearance_tinting\":{\"color\":\"#FF0000\"}")).tinting().color().eval(s, ca);
        assertArrayEquals(new double[] {1, 0, 0, 1}, ca, 1e-9);

        ParticleEffect.Gradient list = parse(effect("\"particle_appearance_tinting\":{\"color\":{\"gradient\":"
                + "[[1,0,0,1],[0,1,0,1],\"#0000FF\"]}}")).tinting().gradient();
        assertArrayEquals(new double[] {0, 0.5, 1}, list.stops(), 1e-12);
        ParticleEffect.Gradient map = parse(effect("\"particle_appearance_tinting\":{\"color\":{\"gradient\":"
                + "{\"1\":\"#FFFFFF\",\"0\":\"#000000\"}}}")).tinting().gradient();
        assertArrayEquals(new double[] {0, 1}, map.stops(), 1e-12);
        assertEquals(0, map.colors()[0].eval(s, 0), 1e-12, "sorted: black first");
    }

    private double curve(String json, double input) {
        ParticleEffect fx = parse(effect("\"variable.c\":" + json, ""));
        MolangScope s = molang.newScope();
        s.setVariable("x", input);
        double v = fx.curves().get(0).apply(s);
        assertEquals(v, s.variable("c"), 0, "apply stores the value under the curve's name");
        return v;
    }

    @ParameterizedTest(name = "{0} at {1}")
    @CsvSource(delimiterString = " | ", quoteCharacter = '`', textBlock = """
            `{"type":"linear","input":"v.x","horizontal_range":2,"nodes":[0,10]}` | 1 | 5
            `{"type":"linear","input":"v.x","nodes":[0,10,20]}` | 0.75 | 15
            `{"type":"linear","input":"v.x","nodes":[0,10]}` | 7 | 10
            `{"type":"linear","input":"v.x","horizontal_range":0,"nodes":[3,10]}` | 1 | 3
            `{"type":"linear","input":"v.x","nodes":[4]}` | 0.5 | 4
            `{"type":"bezier","input":"v.x","nodes":[0,1,1,0]}` | 0.5 | 0.75
            `{"type":"catmull_rom","input":"v.x","nodes":[0,0,10,10]}` | 0.5 | 5
            `{"type":"catmullrom","input":"v.x","nodes":[0,0.35,1,0.62,0]}` | 0.5 | 1
            `{"type":"bezier_chain","input":"v.x","nodes":{"0":{"value":2,"slope":0},"1":{"value":4,"slope":0}}}` | 0.5 | 3
            `{"type":"bezier_chain","input":"v.x","nodes":{"1":{"left_value":8},"0":{"right_value":0,"right_slope":0}}}` | 0 | 0
            `{"type":"bezier_chain","input":"v.x","nodes":{"0":{"value":1,"slope":2},"1":{"value":1,"slope":2}}}` | 0.5 | 1
            `{"type":"bezier_chain","input":"v.x","nodes":{"0.5":{"left_value":1,"right_value":7}}}` | 0.9 | 7
            """)
    void curvesEvaluate(String json, double input, double expected) {
        assertEquals(expected, curve(json, input), 1e-9);
    }

    @ParameterizedTest(name = "{1}")
    @CsvSource(delimiterString = " => ", quoteCharacter = '`', textBlock = """
            `"c":{"type":"catmull_rom","nodes":[0,1,2]}` => `fx.json > curves > c > nodes: catmull_rom needs at least 4 nodes, found 3`
            `"c":{"type":"bezier","nodes":[0,1,2]}` => `fx.json > curves > c > nodes: bezier needs exactly 4 nodes, found 3`
            `"c":{"type":"spline","nodes":[0]}` => `fx.json > curves > c: unknown curve type "spline" (linear | bezier | catmull_rom | bezier_chain)`
            `"c":{"type":"linear"}` => `fx.json > curves > c: missing "nodes"`
            `"c":{"type":"bezier_chain","nodes":{}}` => `fx.json > curves > c > nodes: bezier_chain has no stops`
            `"c":{"type":"bezier_chain","nodes":{"late":{}}}` => `fx.json > curves > c > nodes > late: key must be a number (the stop time)`
            `"c":{"type":"linear","nodes":[]}` => `fx.json > curves > c > nodes: linear needs at least 1 nodes, found 0`
            """)
    void curveRefusals(String curves, String message) {
        assertEquals(message, assertThrows(ParticleParseException.class, () -> parse(effect(curves, ""))).getMessage());
    }

    @ParameterizedTest(name = "{1}")
    @CsvSource(delimiterString = " => ", quoteCharacter = '`', textBlock = """
            `"emitter_shape_sphere":{"offset":[0,"1 +",0]}` => MOLANG
            `"emitter_shape_sphere":{"offset":[0,null,0]}` => `fx.json > components > emitter_shape_sphere > offset[1]: missing value`
            `"minecraft:emitter_shape_sphere":{"offset":[0,0]}` => `fx.json > components > minecraft:emitter_shape_sphere > offset: expected 3 values, found 2`
            `"emitter_shape_box":{"direction":"sideways"}` => `fx.json > components > emitter_shape_box > direction: unknown mode "sideways" (outwards | inwards | [x, y, z])`
            `"emitter_shape_box":{"direction":5}` => `fx.json > components > emitter_shape_box > direction: expected "outwards", "inwards" or [x, y, z]`
            `"emitter_shape_box":{"surface_only":"maybe"}` => `fx.json > components > emitter_shape_box > surface_only: expected true or false, found "maybe"`
            `"emitter_rate_steady":5` => `fx.json > components > emitter_rate_steady: component must be an object`
            `"particle_initial_speed":{"velocity":2}` => `fx.json > components > particle_initial_speed: expected a number, a [x, y, z] array or { "speed": … }`
            `"particle_kill_plane":[0,"v.y",0,0]` => `fx.json > components > particle_kill_plane[1]: kill plane must be constant`
            `"particle_kill_plane":[0,1,0]` => `fx.json > components > particle_kill_plane: expected [a, b, c, d]`
            `"particle_appearance_billboard":{}` => `fx.json > components > particle_appearance_billboard: missing "size" ([width, height])`
            `"particle_appearance_billboard":{"size":[1,1],"facing_camera_mode":"sideways"}` => `fx.json > components > particle_appearance_billboard > facing_camera_mode: unknown mode "sideways"`
            `"particle_appearance_billboard":{"size":[1,1],"uv":{"texture_width":"16"}}` => `fx.json > components > particle_appearance_billboard > uv > texture_width: expected a plain number`
            `"particle_appearance_billboard":{"size":[1,1],"uv":{"texture_width":0}}` => `fx.json > components > particle_appearance_billboard > uv: texture_width/texture_height must be positive`
            `"particle_appearance_tinting":{"color":"#12345"}` => `fx.json > components > particle_appearance_tinting > color: hex colour "#12345" needs 6 (#RRGGBB) or 8 (#AARRGGBB) digits`
            `"particle_appearance_tinting":{"color":"#GG0000"}` => `fx.json > components > particle_appearance_tinting > color: hex colour "#GG0000" is not hex`
            `"particle_appearance_tinting":{"color":"red"}` => `fx.json > components > particle_appearance_tinting > color: colour "red" is neither #RRGGBB, #AARRGGBB nor [r, g, b, a]`
            `"particle_appearance_tinting":{"color":[1,1]}` => `fx.json > components > particle_appearance_tinting > color: colour array needs 3 or 4 components, found 2`
            `"particle_appearance_tinting":{"color":{"interpolant":1}}` => `fx.json > components > particle_appearance_tinting > color: object form needs a "gradient" (plus optional "interpolant")`
            `"particle_appearance_tinting":{"color":{"gradient":[]}}` => `fx.json > components > particle_appearance_tinting > color > gradient: gradient is empty`
            `"particle_appearance_tinting":{"color":{"gradient":{"end":"#000000"}}}` => `fx.json > components > particle_appearance_tinting > color > gradient > end: gradient key must be a number (the stop position)`
            `"particle_appearance_tinting":{"color":{"gradient":{"NaN":"#000000"}}}` => `fx.json > components > particle_appearance_tinting > color > gradient > NaN: gradient key must be a number (the stop position)`
            `"emitter_initialization":{"creation_expression":5}` => `fx.json > components > emitter_initialization > creation_expression: expected a Molang string or a list of Molang lines`
            """)
    void componentRefusals(String components, String message) {
        ParticleParseException e = assertThrows(ParticleParseException.class, () -> parse(effect(components)));
        if (message.equals("MOLANG")) {
            assertTrue(e.getMessage().startsWith("fx.json > components > emitter_shape_sphere > offset[1]: Molang error "
                    + "\u2014 ") && e.getMessage().endsWith(" in \"1 +\""), e.getMessage());
        } else {
            assertEquals(message, e.getMessage());
        }
    }

    @Test
    void documentRefusals() {
        assertEquals("fx.json: root is not a JSON object",
                assertThrows(ParticleParseException.class, () -> parse("[]")).getMessage());
        assertEquals("fx.json: missing \"particle_effect\"",
                assertThrows(ParticleParseException.class, () -> parse("{}")).getMessage());
        assertEquals("fx.json > description: missing \"identifier\"", assertThrows(ParticleParseException.class,
                () -> parse("{\"particle_effect\":{\"description\":{}}}")).getMessage());
        assertEquals("fx.json > description > basic_render_parameters: unknown material \"glow\" (particles_alpha | "
                + "particles_blend | particles_opaque | particles_add)", assertThrows(ParticleParseException.class,
                        () -> parse("{\"particle_effect\":{\"description\":{\"identifier\":\"a\","
                                + "\"basic_render_parameters\":{\"material\":\"glow\"}}}}")).getMessage());
        assertTrue(assertThrows(ParticleParseException.class, () -> parse("{")).getMessage()
                .startsWith("fx.json: malformed JSON \u2014 "));
    }

    @Test
    void registryLoadsOnceAndReadsJarsAndFiles(@TempDir Path dir) throws IOException {
        Path res = dir.resolve("res");
        Path file = res.resolve(ParticleEffects.path("embers"));
        Files.createDirectories(file.getParent());
        Files.writeString(file, BedrockSamples.read("embers.particle.json"));
        try (URLClassLoader loader = new URLClassLoader(new URL[] {res.toUri().toURL()}, null)) {
            ParticleEffect first = ParticleEffects.load("embers", loader);
            Files.delete(file);
            assertSame(first, ParticleEffects.load("embers", loader), "the second load does not read the resource");
            assertEquals(List.of("embers"), ParticleEffects.ids());
            assertEquals("assets/brunde/particles/gone.particle.json: no such classpath resource",
                    assertThrows(ParticleParseException.class, () -> ParticleEffects.load("gone", loader)).getMessage());
        }
        Path jar = dir.resolve("pack.jar");
        try (ZipOutputStream zip = new ZipOutputStream(Files.newOutputStream(jar))) {
            zip.putNextEntry(new ZipEntry(ParticleEffects.path("burst")));
            zip.write(BedrockSamples.read("sparkle_burst.particle.json").getBytes(StandardCharsets.UTF_8));
            zip.closeEntry();
        }
        assertEquals("pack.jar!assets/brunde/particles/burst.particle.json",
                ParticleEffects.loadFromJar(jar, "burst").source());
        assertEquals(jar + "!assets/brunde/particles/x.particle.json: entry not found",
                assertThrows(ParticleParseException.class, () -> ParticleEffects.loadFromJar(jar, "x")).getMessage());
        Path loose = dir.resolve("loose.particle.json");
        try (OutputStream out = Files.newOutputStream(loose)) {
            out.write(BedrockSamples.read("embers.particle.json").getBytes(StandardCharsets.UTF_8));
        }
        assertEquals("loose.particle.json", ParticleEffects.loadFile(loose).source());

        assertEquals("burst", ParticleEffects.idOfEntry("assets/brunde/particles/burst.particle.json").orElseThrow());
        assertTrue(ParticleEffects.idOfEntry("assets/brunde/particles/sub/x.particle.json").isEmpty());
        assertTrue(ParticleEffects.idOfEntry("assets/brunde/particles/.particle.json").isEmpty());
        ParticleEffect mine = ParticleEffects.loadFile(loose);
        assertSame(ParticleEffects.find("embers").orElseThrow(), ParticleEffects.registerIfAbsent("embers", mine));

        List<String> warnings = new ArrayList<>();
        MolangLog.resetOnce();
        MolangLog.setSink(warnings::add);
        assertTrue(ParticleEffects.loadQuietly("missing").isEmpty());
        assertTrue(ParticleEffects.loadQuietly("missing").isEmpty());
        assertEquals(List.of("Ostrel particles: missing failed to load \u2014 "
                + "assets/brunde/particles/missing.particle.json: no such classpath resource"), warnings);
    }
}
