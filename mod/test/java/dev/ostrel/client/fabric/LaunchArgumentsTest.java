package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.Optional;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class LaunchArgumentsTest {
    /** The command line as spaces between arguments ("_" an empty argument), and the value read for the token. */
    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "--username Steve --accessToken abc --version 26.2 | abc",
        "--accessToken abc                                  | abc",
        "--username Steve                                   | ",
        "--username Steve --accessToken                     | ",
        "--accessToken --version 26.2                       | ",
        "--accessToken _ --version 26.2                     | ",
        "--accesstoken abc                                  | ",
        "accessToken abc                                    | ",
    })
    void readsTheValueAfterTheFlag(String line, String expected) {
        String[] args = line.trim().split(" +");
        for (int i = 0; i < args.length; i++) {
            args[i] = args[i].equals("_") ? "" : args[i];
        }
        assertEquals(Optional.ofNullable(expected), LaunchArguments.value(args, "accessToken"), line);
    }

    @Test
    void aMissingCommandLineOrNameReadsNothing() {
        assertEquals(Optional.empty(), LaunchArguments.value(null, "accessToken"));
        assertEquals(Optional.empty(), LaunchArguments.value(new String[] {"--", "x"}, ""));
    }
}
