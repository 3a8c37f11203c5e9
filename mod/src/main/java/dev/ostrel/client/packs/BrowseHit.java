package dev.ostrel.client.packs;

/** One search result; state and progress are written by the install and read by the screens. */
public class BrowseHit {
    public enum InstallState { NONE, WORKING, DONE, FAILED }

    public final String projectId;
    public final String title;
    public final String author;
    public final String description;
    public final String iconUrl;
    public final long downloads;
    public volatile InstallState state = InstallState.NONE;
    public volatile int progress;

    public BrowseHit(String projectId, String title, String author, String description, String iconUrl,
                     long downloads) {
        this.projectId = projectId;
        this.title = title;
        this.author = author;
        this.description = description;
        this.iconUrl = iconUrl;
        this.downloads = downloads;
    }
}
