package dev.ostrel.client.platform;

/** Custom payloads on the play connection, one channel id ("namespace:path") each. */
public interface Networking {
    /** Registers a channel the client may send and receive on; call before joining. */
    void registerChannel(String channel);

    void onReceive(String channel, PayloadListener listener);

    /** Sends a payload when connected and the server accepts the channel; false otherwise. */
    boolean send(String channel, byte[] payload);

    interface PayloadListener {
        void received(byte[] payload);
    }
}
