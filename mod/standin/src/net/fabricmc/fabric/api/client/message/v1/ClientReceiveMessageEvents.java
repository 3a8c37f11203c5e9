package net.fabricmc.fabric.api.client.message.v1;

import com.mojang.authlib.GameProfile;
import java.time.Instant;
import net.fabricmc.fabric.api.event.Event;
import net.minecraft.network.chat.ChatType;
import net.minecraft.network.chat.Component;
import net.minecraft.network.chat.PlayerChatMessage;

/** The event API's events, each an event of the stand-in that the game fires. */
public final class ClientReceiveMessageEvents {
    public static final Event<Chat> CHAT = dev.ostrel.standin.fabric.StandinEvent.of(Chat.class);
    public static final Event<Game> GAME = dev.ostrel.standin.fabric.StandinEvent.of(Game.class);

    private ClientReceiveMessageEvents() {}

    @FunctionalInterface
    public interface Chat {
        void onReceiveChatMessage(Component message, PlayerChatMessage playerChatMessage, GameProfile sender,
                ChatType.Bound boundChatType, Instant timeStamp);
    }

    @FunctionalInterface
    public interface Game {
        void onReceiveGameMessage(Component message, boolean overlay);
    }
}
