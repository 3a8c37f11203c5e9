package net.fabricmc.fabric.api.client.message.v1;

import com.mojang.authlib.GameProfile;
import java.time.Instant;
import net.fabricmc.fabric.api.event.Event;
import net.minecraft.network.chat.ChatType;
import net.minecraft.network.chat.Component;
import net.minecraft.network.chat.PlayerChatMessage;

public final class ClientReceiveMessageEvents {
    public static final Event<Chat> CHAT = null;
    public static final Event<Game> GAME = null;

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
