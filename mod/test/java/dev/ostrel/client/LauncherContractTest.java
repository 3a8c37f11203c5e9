package dev.ostrel.client;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.base.LauncherContract;
import dev.ostrel.client.base.VersionMatch;
import dev.ostrel.testing.TestPlatform;
import java.util.HashMap;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class LauncherContractTest {
    private static final LauncherContract.BuildSettings BUILD =
            new LauncherContract.BuildSettings("https://service.example", "4242");

    private static LauncherContract contract(String... keyValues) {
        Map<String, String> props = new HashMap<>();
        for (int i = 0; i < keyValues.length; i += 2) {
            props.put(keyValues[i], keyValues[i + 1]);
        }
        return new LauncherContract(props::get, BUILD);
    }

    @Test
    void aGameStartedWithoutPropertiesUsesTheBuiltInDefaults() {
        LauncherContract c = contract();
        assertTrue(c.presenceOn());
        assertEquals("https://service.example", c.presenceBase());
        assertEquals("4242", c.discordApp());
        assertFalse(c.analytics());
        assertFalse(c.bench().armed());
        assertEquals(0, c.playT0());
        assertTrue(c.cosmetics());
        assertEquals("ostrel-bench", c.bench().world());
        assertEquals(20, c.bench().warmupSecs());
    }

    @ParameterizedTest(name = "presence {0} -> {1}")
    @CsvSource(delimiter = '|', quoteCharacter = '`', textBlock = """
            off                      | false |
            OFF                      | false |
            ``                       | false |
            https://elsewhere.test   | true  | https://elsewhere.test
            """)
    void presenceProperty(String value, boolean on, String base) {
        LauncherContract c = contract(LauncherContract.PRESENCE, value);
        assertEquals(on, c.presenceOn());
        assertEquals(base == null ? "" : base, c.presenceBase());
    }

    @ParameterizedTest(name = "analytics {0} -> {1}")
    @CsvSource({"1, true", "true, true", "TRUE, true", "yes, false", "0, false"})
    void analyticsProperty(String value, boolean on) {
        assertEquals(on, contract(LauncherContract.ANALYTICS, value).analytics());
    }

    @Test
    void otherProperties() {
        LauncherContract c = contract(LauncherContract.DISCORD_APP, "", LauncherContract.PLAY_T0, "abc",
                LauncherContract.BENCH, "30", LauncherContract.BENCH_SCENE, "hard", LauncherContract.BENCH_QUIT, "TRUE",
                LauncherContract.COSMETICS, "false");
        assertEquals("", c.discordApp(), "an empty id leaves Discord dormant");
        assertEquals(0, c.playT0());
        assertTrue(c.bench().armed());
        assertEquals("hard", c.bench().scene());
        assertTrue(c.bench().quit());
        assertFalse(c.bench().fullscreen());
        assertFalse(c.cosmetics());
        assertEquals(1_700_000_000_000L, contract(LauncherContract.PLAY_T0, "1700000000000").playT0());
    }

    @Test
    void theBuildCarriesItsDefaults() {
        LauncherContract.BuildSettings b = LauncherContract.BuildSettings.load();
        assertTrue(b.presenceBase().startsWith("https://"));
        assertFalse(b.discordApp().isEmpty());
    }

    @ParameterizedTest(name = "{0} starts with {1}: {2}")
    @CsvSource({"26.1, 26.1, true", "26.1.2, 26.1, true", "26.1-rc1, 26.1, true", "26.10, 26.1, false",
        "26.1, 26.10, false", "0.9.1+mc26.2, 0.9.1, true", "0.9.10, 0.9.1, false", "1.11.2, 1.11., true",
        "1.11, 1.11., false", "26.4, 26., true", "'', 26.1, false"})
    void versionPrefixesCompareComponents(String version, String prefix, boolean expected) {
        assertEquals(expected, VersionMatch.startsWith(version, prefix));
    }

    @Test
    void preLaunchLeavesAwtAloneOnMacAndAnnouncesFailuresElsewhere() {
        String before = System.getProperty("java.awt.headless");
        try (TestPlatform mac = TestPlatform.install("Mac OS X")) {
            System.clearProperty("java.awt.headless");
            new OstrelPreLaunch().onPreLaunch();
            assertNull(System.getProperty("java.awt.headless"));
        }
        try (TestPlatform bare = TestPlatform.install("Linux")) {
            // no display announced: AWT stays headless so off-screen drawing keeps working
            System.clearProperty("java.awt.headless");
            new OstrelPreLaunch().onPreLaunch();
            assertNull(System.getProperty("java.awt.headless"));
        }
        try (TestPlatform linux = TestPlatform.install("Linux")) {
            linux.env.put("WAYLAND_DISPLAY", "wayland-0");
            assertTrue(OstrelPreLaunch.displayAnnounced(dev.ostrel.client.platform.Platform.get()));
        }
        try (TestPlatform windows = TestPlatform.install("Windows 11")) {
            assertTrue(OstrelPreLaunch.displayAnnounced(dev.ostrel.client.platform.Platform.get()));
        } finally {
            if (before == null) {
                System.clearProperty("java.awt.headless");
            } else {
                System.setProperty("java.awt.headless", before);
            }
        }
    }

    @Test
    void theTimerResolutionIsRaisedOnWindowsOnly() {
        try (TestPlatform linux = TestPlatform.install("Linux")) {
            OstrelPreLaunch.raiseTimerResolution(dev.ostrel.client.platform.Platform.get());
            assertTrue(linux.log.isEmpty(), "left alone and nothing logged off Windows");
        }
        try (TestPlatform windows = TestPlatform.install("Windows 11")) {
            OstrelPreLaunch.raiseTimerResolution(dev.ostrel.client.platform.Platform.get());
            assertEquals(1, windows.count("Ostrel: timeBeginPeriod(1) refused"), "the test host refuses");
        }
    }
}
