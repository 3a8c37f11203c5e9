package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Which texts the connection port takes as server addresses before it leaves the world for one. */
class ServerAddressFormTest {
    @ParameterizedTest(name = "{0} -> {1}")
    @CsvSource(delimiter = '|', textBlock = """
            play.example.net           | true
            play.example.net:25570     | true
            203.0.113.7:1              | true
            localhost:65535            | true
            [2001:db8::1]              | true
            [2001:db8::1]:25565        | true
            'play.example.net:'        | false
            play.example.net:0         | false
            play.example.net:65536     | false
            play.example.net:99999999  | false
            play.example.net:25a       | false
            ':25565'                   | false
            a:1:2                      | false
            2001:db8::1                | false
            '[]:25565'                 | false
            [2001:db8::1]25565         | false
            [2001:db8::zz]             | false
            [[::1]]                    | false
            'play example.net'         | false
            'play.example.net '        | false
            ''                         | false
            """)
    void takesAHostWithAnOptionalPortAndRefusesTheRest(String text, boolean taken) {
        assertEquals(taken, FabricConnections.isServerAddress(text));
    }
}
