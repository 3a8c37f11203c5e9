package dev.ostrel.client.fabric;

import java.util.List;

/** A bound port some of whose parts still answer as the detached platform does. */
interface PartlyBound {
    /** Those parts, by the names the log gives them. */
    List<String> leftToFallback();
}
