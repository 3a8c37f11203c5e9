package net.minecraft.network.chat;

import java.util.Optional;
import net.minecraft.resources.Identifier;

public interface ClickEvent {
    record RunCommand(String command) implements ClickEvent {}

    final class Custom implements ClickEvent {
        private Custom() {}

        public Identifier id() {
            throw new UnsupportedOperationException("compile-only");
        }

        public Optional<Object> payload() {
            throw new UnsupportedOperationException("compile-only");
        }
    }
}
