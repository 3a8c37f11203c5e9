package net.minecraft.client.multiplayer;

public final class TransferState {
    private TransferState() {
        throw new UnsupportedOperationException("compile-only");
    }
}
