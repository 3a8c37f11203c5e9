package dev.ostrel.client.platform;

/** Local lines in the game's chat and the action bar; nothing reaches a server. */
public interface ChatPort {
    /**
     * Adds a local system line: {@code lead} in grey, then {@code link} white and underlined, running
     * {@code command} when clicked and showing {@code hover} in grey on hover. An empty link adds none.
     */
    void systemLine(String lead, String link, String command, String hover);

    /** An action-bar message. */
    void actionBar(String message);

    ChatPort NONE = new ChatPort() {
        @Override
        public void systemLine(String lead, String link, String command, String hover) {}

        @Override
        public void actionBar(String message) {}
    };
}
