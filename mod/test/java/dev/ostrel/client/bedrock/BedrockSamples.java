package dev.ostrel.client.bedrock;

import dev.ostrel.testing.TestConfig;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;

/** The sample model, animation and particle files under mod/test/data/bedrock. */
public final class BedrockSamples {
    private BedrockSamples() {}

    public static String read(String name) {
        try {
            return Files.readString(TestConfig.modDir().resolve("test/data/bedrock").resolve(name));
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }
}
