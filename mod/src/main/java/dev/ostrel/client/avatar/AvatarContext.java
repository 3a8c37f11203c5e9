package dev.ostrel.client.avatar;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangQueryResolver;
import dev.ostrel.client.molang.MolangScope;
import java.util.random.RandomGenerator;

/**
 * One player's avatar: a Molang scope whose queries read that player, advanced once per client
 * tick by the shared controller script whatever the player wears.
 */
public final class AvatarContext implements MolangQueryResolver {
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** Fills the query values of one player, once per tick. */
    public interface QuerySource {
        void sample(double[] values);

        QuerySource NONE = values -> {};
    }

    private final AvatarScripts scripts;
    private final MolangScope scope;
    private final double[] values = new double[AvatarQuery.values().length];
    private QuerySource source;
    private long tickCount;
    private long restartTick;
    private int lastDelta = 1;
    private boolean preview;
    private boolean controllerFailed;
    long stamp;

    AvatarContext(AvatarScripts scripts, QuerySource source) {
        this.scripts = scripts;
        this.source = source == null ? QuerySource.NONE : source;
        this.scope = scripts.newScope();
        scope.setQueryResolver(this);
        values[AvatarQuery.LAST_DAMAGED.ordinal()] = AvatarQuery.NEVER;
        values[AvatarQuery.BIOME.ordinal()] = -1;
    }

    public void tick() {
        tick(1);
    }

    public void tick(int n) {
        int steps = Math.max(1, n);
        source.sample(values);
        tickCount += steps;
        lastDelta = steps;
        if (preview) {
            values[AvatarQuery.IS_IN_PREVIEW_MODEL.ordinal()] = 1;
        }
        writeClocks(0);
        MolangExpr controller = scripts.controller();
        if (controller != null && !controllerFailed) {
            try {
                controller.eval(scope);
            } catch (OutOfMemoryError oom) {
                throw oom;
            } catch (RuntimeException e) {
                controllerFailed = true;
                LOG.warnOnce("avatar-controller:eval", "Ostrel avatar: the controller script threw — {}; smoothed c.* "
                        + "variables are frozen for this avatar.", e.toString());
            }
        }
    }

    public void beginFrame(float partial) {
        writeClocks(Math.max(0, Math.min(1, Float.isNaN(partial) ? 0 : partial)));
    }

    private void writeClocks(float partial) {
        values[AvatarQuery.LIFE_TIME.ordinal()] = (tickCount + partial) * AvatarQuery.TICK;
        values[AvatarQuery.ANIM_TIME.ordinal()] = (tickCount + partial - restartTick) * AvatarQuery.TICK;
        values[AvatarQuery.DELTA_TIME.ordinal()] = lastDelta * AvatarQuery.TICK;
    }

    public double eval(MolangExpr e) {
        return e.eval(scope);
    }

    public double query(AvatarQuery q) {
        return values[q.ordinal()];
    }

    public MolangScope scope() {
        return scope;
    }

    public long tickCount() {
        return tickCount;
    }

    public double lifeTimeSeconds() {
        return values[AvatarQuery.LIFE_TIME.ordinal()];
    }

    public void restartAnimTime() {
        restartTick = tickCount;
    }

    public void setOption(String name, double v) {
        scope.setOption(name, v);
    }

    public double option(String name) {
        return scope.option(name);
    }

    public void setVariable(String name, double v) {
        scope.setVariable(name, v);
    }

    public double variable(String name) {
        return scope.variable(name);
    }

    public void setContextValue(String name, double v) {
        scope.setContext(name, v);
    }

    public double contextValue(String name) {
        return scope.context(name);
    }

    public double tickStep(int i) {
        return scope.context("tick_step" + Math.max(0, Math.min(10, i)));
    }

    public void setPreview(boolean on) {
        preview = on;
    }

    public boolean preview() {
        return preview;
    }

    public void setQueries(QuerySource source) {
        this.source = source == null ? QuerySource.NONE : source;
    }

    public void setRandom(RandomGenerator random) {
        scope.setRandom(random);
    }

    @Override
    public double query(int slot) {
        int q = scripts.queryIndex(slot);
        return q < 0 ? 0 : values[q];
    }

    @Override
    public boolean knows(int slot) {
        return scripts.queryIndex(slot) >= 0;
    }
}
