package net.minecraft.world.scores;

import java.util.ArrayList;
import java.util.Collection;
import java.util.EnumMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The stand-in's scoreboard: the objective shown in each display slot, each objective's scores by owner (in
 * the order they were set) and the teams the owners are on.
 */
public class Scoreboard {
    private final Map<DisplaySlot, Objective> displayed = new EnumMap<>(DisplaySlot.class);
    private final Map<Objective, Map<String, Integer>> scores = new LinkedHashMap<>();
    private final Map<String, PlayerTeam> teams = new LinkedHashMap<>();

    private Scoreboard() {}

    public synchronized Objective getDisplayObjective(DisplaySlot slot) {
        return displayed.get(slot);
    }

    /** Every score of the objective, hidden owners (a name starting with '#') included, unsorted. */
    public synchronized Collection<PlayerScoreEntry> listPlayerScores(Objective objective) {
        List<PlayerScoreEntry> entries = new ArrayList<>();
        scores.getOrDefault(objective, Map.of()).forEach((owner, value) -> entries.add(new PlayerScoreEntry(owner, value)));
        return entries;
    }

    public synchronized PlayerTeam getPlayersTeam(String name) {
        return teams.get(name);
    }

    /** Shows the objective in the slot (null takes it off). */
    private synchronized void display(DisplaySlot slot, Objective objective) {
        if (objective == null) {
            displayed.remove(slot);
        } else {
            displayed.put(slot, objective);
        }
    }

    private synchronized void setScore(Objective objective, String owner, int value) {
        scores.computeIfAbsent(objective, o -> new LinkedHashMap<>()).put(owner, value);
    }

    private synchronized void join(String owner, PlayerTeam team) {
        teams.put(owner, team);
    }
}
