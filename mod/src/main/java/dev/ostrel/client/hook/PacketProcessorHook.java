package dev.ostrel.client.hook;

import dev.ostrel.client.perf.PacketBudget;
import java.util.Queue;
import java.util.function.BooleanSupplier;
import java.util.function.Consumer;
import java.util.function.Supplier;

/** Budgeted packet drain, or timing of the game's own drain. */
public final class PacketProcessorHook {
    private PacketProcessorHook() {}

    /** True cancels the game's drain: it was done here within the budget. */
    public static boolean processQueuedPackets(PacketBudget.PacketQueue queue, boolean onGameThread,
                                                      boolean levelLoaded) {
        PacketBudget budget = PacketBudget.get();
        if (!budget.active(onGameThread, levelLoaded)) {
            budget.beginUnbudgeted(queue.size());
            return false;
        }
        budget.drain(queue);
        return true;
    }

    public static void processQueuedPacketsReturn() {
        PacketBudget.get().endUnbudgeted();
    }

    /**
     * The game's packet queue as the budgeted drain takes it. A packet whose handling fails ends the drain
     * (the queue reads as closed) and {@link #rethrow} hands its error on to the game's caller, as the
     * game's own drain would: it is the game's failure, not the hook's.
     */
    public static final class GameQueue implements PacketBudget.PacketQueue {
        private final Supplier<Queue<?>> queue;
        private final BooleanSupplier closed;
        private final Consumer<Object> handle;
        private Throwable failed;

        public GameQueue(Supplier<Queue<?>> queue, BooleanSupplier closed, Consumer<Object> handle) {
            this.queue = queue;
            this.closed = closed;
            this.handle = handle;
        }

        @Override
        public boolean closed() {
            return failed != null || closed.getAsBoolean();
        }

        @Override
        public Runnable poll() {
            Object next = queue.get().poll();
            if (next == null) {
                return null;
            }
            return () -> {
                try {
                    handle.accept(next);
                } catch (Throwable t) {
                    failed = t;
                }
            };
        }

        @Override
        public int size() {
            return queue.get().size();
        }

        /** Throws what a packet's handling threw, if one did. */
        public void rethrow() {
            if (failed instanceof RuntimeException r) {
                throw r;
            }
            if (failed instanceof Error e) {
                throw e;
            }
            if (failed != null) {
                throw new IllegalStateException(failed);
            }
        }
    }
}
