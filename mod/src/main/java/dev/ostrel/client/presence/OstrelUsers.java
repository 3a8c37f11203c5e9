package dev.ostrel.client.presence;

/** Which players are product users, and their badge. */
public final class OstrelUsers {
    private OstrelUsers() {}

    /** The badge text drawn in front of a product user's name: the product mark of the logo font. */
    public static final String BADGE = "\uE000 ";
    private static final java.util.Set<java.util.UUID> USERS = java.util.concurrent.ConcurrentHashMap.newKeySet();

    public static boolean isUser(java.util.UUID id) {
        return id != null && USERS.contains(id);
    }

    public static void setUsers(java.util.Collection<java.util.UUID> ids) {
        USERS.clear();
        USERS.addAll(ids);
    }
}
