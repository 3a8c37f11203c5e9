package dev.ostrel.client.packs;

import java.util.List;
import java.util.function.Consumer;

/** A paged pack browser: search, load more, install. */
public interface Browse<H extends BrowseHit> {
    enum Status { IDLE, LOADING, READY, ERROR }

    enum Sort {
        POPULAR("downloads", "Popular"), NEWEST("newest", "New"), MATCH("relevance", "Best match");

        public final String index;
        public final String label;

        Sort(String index, String label) {
            this.index = index;
            this.label = label;
        }
    }

    /** A filter chip: a category adds a facet, an extra query is appended to the search text. */
    record Tag(String label, String category, String extraQuery) {}

    List<H> results();

    Status status();

    int total();

    default boolean hasMore() {
        return results().size() < total();
    }

    boolean loadingMore();

    String query();

    Sort sort();

    Tag tag();

    List<Tag> tags();

    void bind(Runnable listener, Consumer<String> installed);

    void unbind();

    void search(String query, Sort sort, Tag tag);

    void loadMore();

    void install(H hit);
}
