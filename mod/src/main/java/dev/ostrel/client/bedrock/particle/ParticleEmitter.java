package dev.ostrel.client.bedrock.particle;

import dev.ostrel.client.bedrock.particle.ParticleEffect.Billboard;
import dev.ostrel.client.bedrock.particle.ParticleEffect.LifetimeMode;
import dev.ostrel.client.bedrock.particle.ParticleEffect.RateMode;
import dev.ostrel.client.bedrock.particle.ParticleEffect.Shape;
import dev.ostrel.client.molang.MolangParser;
import dev.ostrel.client.molang.MolangQueryResolver;
import dev.ostrel.client.molang.MolangScope;
import java.util.List;
import java.util.SplittableRandom;
import java.util.random.RandomGenerator;

/**
 * Runs one compiled effect: follows an anchor, spawns by rate, lifetime and shape, and moves its
 * particles with a fixed 20 Hz step. Particles live in parallel arrays; a dead particle is replaced
 * by the last live one, so particle order is not stable. Used by one thread at a time.
 */
public final class ParticleEmitter {
    public static final double TICK_SECONDS = 0.05;
    public static final int DEFAULT_CAPACITY = 64;
    public static final int HARD_CAPACITY = 20000;
    public static final double CLOCK_EPS = 1e-9;

    public enum State { ACTIVE, SLEEPING, DEAD }

    private final ParticleEffect effect;
    private final MolangScope scope;
    private final ParticleQueries queries;
    private final List<ParticleCurve> curves;
    private RandomGenerator random = new SplittableRandom();
    private EmitterAnchor anchor = EmitterAnchor.ORIGIN;
    private final EmitterTransform transform = new EmitterTransform();
    private final EmitterTransform previous = new EmitterTransform();
    private final EmitterTransform frame = new EmitterTransform();
    private boolean primed;
    private double entityHalfX = 0.3;
    private double entityHalfY = 0.9;
    private double entityHalfZ = 0.3;
    private State state = State.DEAD;
    private boolean expired;
    private boolean started;
    private boolean spawning;
    private double age;
    private double activeTime;
    private double sleepRemaining;
    private double accumulator;
    private double velX;
    private double velY;
    private double velZ;

    private int capacity;
    private int count;
    private double[] pos = new double[0];
    private double[] prev = new double[0];
    private double[] vel = new double[0];
    private double[] dir = new double[0];
    private double[] origin = new double[0];
    private double[] rot = new double[0];
    private double[] prevRot = new double[0];
    private double[] rotRate = new double[0];
    private double[] pAge = new double[0];
    private double[] pLife = new double[0];
    private double[] rnd = new double[0];

    private final double[] tmp = new double[3];
    private final double[] tmp2 = new double[3];
    private final double[] tmp3 = new double[3];

    public ParticleEmitter(ParticleEffect effect) {
        this(effect, MolangParser.defaultParser().newScope());
    }

    public ParticleEmitter(ParticleEffect effect, MolangScope scope) {
        this.effect = effect;
        this.scope = scope;
        this.queries = new ParticleQueries(scope);
        this.curves = effect.curves();
        scope.setQueryResolver(queries);
        scope.setRandom(random);
    }

    public void setParent(MolangQueryResolver resolver) {
        queries.setParent(resolver);
        scope.setQueryResolver(queries);
    }

    public void setAnchor(EmitterAnchor a) {
        anchor = a == null ? EmitterAnchor.ORIGIN : a;
        primed = false;
    }

    public void setRandom(RandomGenerator generator) {
        random = generator == null ? new SplittableRandom() : generator;
        scope.setRandom(random);
    }

    public void setEntityBounds(double hx, double hy, double hz) {
        entityHalfX = hx;
        entityHalfY = hy;
        entityHalfZ = hz;
    }

    public void start() {
        count = 0;
        age = 0;
        accumulator = 0;
        started = true;
        expired = false;
        state = State.ACTIVE;
        transform.identity();
        prime();
        ensureCapacity();
        beginCycle();
    }

    /** Samples the anchor and takes the result as the previous transform too, so there is no jump. */
    private void prime() {
        anchor.sample(transform);
        previous.set(transform);
        velX = velY = velZ = 0;
        primed = true;
    }

    private void ensureCapacity() {
        int wanted;
        ParticleEffect.Rate rate = effect.rate();
        if (rate == null || rate.mode() == RateMode.NONE) {
            wanted = DEFAULT_CAPACITY;
        } else {
            publishEmitter();
            int max = rate.maxParticles() == null ? 0 : rate.maxParticles().evalInt(scope);
            int instant = rate.numParticles() == null ? 0 : rate.numParticles().evalInt(scope);
            wanted = Math.max(max, instant);
            if (wanted <= 0) {
                wanted = Math.max(1, max);
            }
        }
        wanted = Math.max(1, Math.min(HARD_CAPACITY, wanted));
        if (wanted > pos.length / 3) {
            pos = grow(pos, wanted * 3);
            prev = grow(prev, wanted * 3);
            vel = grow(vel, wanted * 3);
            dir = grow(dir, wanted * 3);
            origin = grow(origin, wanted * 3);
            rot = grow(rot, wanted);
            prevRot = grow(prevRot, wanted);
            rotRate = grow(rotRate, wanted);
            pAge = grow(pAge, wanted);
            pLife = grow(pLife, wanted);
            rnd = grow(rnd, wanted * 4);
        }
        capacity = Math.max(capacity, wanted);
    }

    private static double[] grow(double[] a, int n) {
        double[] b = new double[n];
        System.arraycopy(a, 0, b, 0, Math.min(a.length, n));
        return b;
    }

    private void publishEmitter() {
        queries.set(ParticleQueries.EMITTER_AGE, age);
        queries.set(ParticleQueries.EMITTER_LIFETIME, activeTime);
        queries.publishAll();
    }

    private void beginCycle() {
        age = 0;
        accumulator = 0;
        state = State.ACTIVE;
        spawning = true;
        for (int i = 0; i < 4; i++) {
            queries.set(ParticleQueries.EMITTER_RANDOM_1 + i, random.nextDouble());
        }
        ParticleEffect.Lifetime life = effect.lifetime();
        activeTime = 0;
        if (life != null && life.mode() != LifetimeMode.EXPRESSION) {
            publishEmitter();
            activeTime = life.activeTime().eval(scope);
        }
        publishEmitter();
        if (effect.initialization() != null && effect.initialization().creation() != null) {
            effect.initialization().creation().eval(scope);
        }
        ParticleEffect.Rate rate = effect.rate();
        if (rate != null && rate.mode() == RateMode.INSTANT) {
            int n = Math.min(Math.max(0, rate.numParticles().evalInt(scope)), capacity);
            for (int i = 0; i < n; i++) {
                spawn();
            }
        }
    }

    public void tick(int n) {
        for (int i = 0; i < n; i++) {
            tick();
        }
    }

    public void tick() {
        if (state == State.DEAD) {
            return;
        }
        if (!primed) {
            prime();
        } else {
            previous.set(transform);
            anchor.sample(transform);
            velX = (transform.x() - previous.x()) / TICK_SECONDS;
            velY = (transform.y() - previous.y()) / TICK_SECONDS;
            velZ = (transform.z() - previous.z()) / TICK_SECONDS;
        }
        if (state == State.SLEEPING) {
            sleepRemaining -= TICK_SECONDS;
            updateParticles();
            if (sleepRemaining <= CLOCK_EPS) {
                beginCycle();
            }
            deadCheck();
            return;
        }
        age += TICK_SECONDS;
        publishEmitter();
        if (effect.initialization() != null && effect.initialization().perUpdate() != null) {
            effect.initialization().perUpdate().eval(scope);
        }
        updateLifetime();
        if (spawning && !expired && state == State.ACTIVE) {
            spawnSteady();
        }
        updateParticles();
        deadCheck();
    }

    private void deadCheck() {
        if (expired && count == 0) {
            state = State.DEAD;
        }
    }

    private void updateLifetime() {
        ParticleEffect.Lifetime life = effect.lifetime();
        if (life == null) {
            return;
        }
        switch (life.mode()) {
            case ONCE -> {
                if (age >= activeTime - CLOCK_EPS) {
                    expired = true;
                    spawning = false;
                }
            }
            case LOOPING -> {
                if (age >= activeTime - CLOCK_EPS) {
                    sleepRemaining = Math.max(0, life.sleepTime().eval(scope));
                    if (sleepRemaining > 0) {
                        state = State.SLEEPING;
                        spawning = false;
                    } else {
                        beginCycle();
                    }
                }
            }
            case EXPRESSION -> {
                if (life.expiration().eval(scope) != 0) {
                    expired = true;
                    spawning = false;
                } else {
                    spawning = life.activation().eval(scope) != 0;
                    if (!spawning) {
                        accumulator = 0;
                    }
                }
            }
        }
    }

    private void spawnSteady() {
        ParticleEffect.Rate rate = effect.rate();
        if (rate == null || rate.mode() != RateMode.STEADY) {
            return;
        }
        double r = rate.spawnRate().eval(scope);
        if (!(r > 0)) {
            accumulator = 0;
            return;
        }
        accumulator += r * TICK_SECONDS;
        int n = (int) Math.min(Math.floor(accumulator), capacity);
        accumulator -= n;
        for (int i = 0; i < n; i++) {
            if (count >= capacity) {
                accumulator = 0;
                return;
            }
            spawn();
        }
    }

    private void setParticleValues(int i, double particleAge) {
        queries.set(ParticleQueries.PARTICLE_AGE, particleAge);
        queries.set(ParticleQueries.PARTICLE_LIFETIME, pLife[i]);
        for (int k = 0; k < 4; k++) {
            queries.set(ParticleQueries.PARTICLE_RANDOM_1 + k, rnd[i * 4 + k]);
        }
        queries.publishParticle();
        for (int c = 0; c < curves.size(); c++) {
            curves.get(c).apply(scope);
        }
    }

    private void spawn() {
        if (count >= capacity) {
            return;
        }
        int i = count;
        for (int k = 0; k < 4; k++) {
            rnd[i * 4 + k] = random.nextDouble();
        }
        pAge[i] = 0;
        pLife[i] = 0;
        setParticleValues(i, 0);
        double life = effect.particleLifetime() == null ? 1 : effect.particleLifetime().maxLifetime().eval(scope);
        if (!(life > 0)) {
            life = 0;
        }
        pLife[i] = life;
        queries.set(ParticleQueries.PARTICLE_LIFETIME, life);
        queries.publishParticle();

        double[] off = tmp;
        double[] d = tmp2;
        sampleShape(off, d);
        int p = i * 3;
        ParticleEffect.InitialSpeed speed = effect.initialSpeed();
        double vx = 0;
        double vy = 0;
        double vz = 0;
        if (speed != null) {
            if (speed.vector() != null) {
                vx = speed.vector().eval(scope, 0);
                vy = speed.vector().eval(scope, 1);
                vz = speed.vector().eval(scope, 2);
            } else {
                double s = speed.scalar().eval(scope);
                vx = d[0] * s;
                vy = d[1] * s;
                vz = d[2] * s;
            }
        }
        ParticleEffect.LocalSpace local = effect.localSpace();
        if (local.position()) {
            origin[p] = origin[p + 1] = origin[p + 2] = 0;
        } else {
            if (local.rotation()) {
                transform.rotate(off);
                transform.rotate(d);
                tmp3[0] = vx;
                tmp3[1] = vy;
                tmp3[2] = vz;
                transform.rotate(tmp3);
                vx = tmp3[0];
                vy = tmp3[1];
                vz = tmp3[2];
            }
            off[0] += transform.x();
            off[1] += transform.y();
            off[2] += transform.z();
            if (local.velocity()) {
                vx += velX;
                vy += velY;
                vz += velZ;
            }
            origin[p] = transform.x();
            origin[p + 1] = transform.y();
            origin[p + 2] = transform.z();
        }
        pos[p] = prev[p] = off[0];
        pos[p + 1] = prev[p + 1] = off[1];
        pos[p + 2] = prev[p + 2] = off[2];
        vel[p] = vx;
        vel[p + 1] = vy;
        vel[p + 2] = vz;
        dir[p] = d[0];
        dir[p + 1] = d[1];
        dir[p + 2] = d[2];
        ParticleEffect.InitialSpin spin = effect.initialSpin();
        rot[i] = prevRot[i] = spin == null ? 0 : spin.rotation().eval(scope);
        rotRate[i] = spin == null ? 0 : spin.rotationRate().eval(scope);
        count++;
    }

    private void sampleShape(double[] off, double[] d) {
        Shape shape = effect.shape();
        off[0] = off[1] = off[2] = 0;
        d[0] = d[1] = d[2] = 0;
        if (shape == null) {
            return;
        }
        switch (shape.type()) {
            case POINT -> { }
            case SPHERE -> {
                double r = shape.radius().eval(scope);
                double zz = 2 * random.nextDouble() - 1;
                double phi = 2 * Math.PI * random.nextDouble();
                double ring = Math.sqrt(Math.max(0, 1 - zz * zz));
                double dist = shape.surfaceOnly() ? r : r * Math.cbrt(random.nextDouble());
                off[0] = ring * Math.cos(phi) * dist;
                off[1] = zz * dist;
                off[2] = ring * Math.sin(phi) * dist;
            }
            case BOX -> box(off, shape.halfDimensions().eval(scope, 0), shape.halfDimensions().eval(scope, 1),
                    shape.halfDimensions().eval(scope, 2), shape.surfaceOnly());
            case ENTITY_AABB -> box(off, entityHalfX, entityHalfY, entityHalfZ, shape.surfaceOnly());
            case DISC -> {
                double nx = shape.planeNormal().eval(scope, 0);
                double ny = shape.planeNormal().eval(scope, 1);
                double nz = shape.planeNormal().eval(scope, 2);
                double len = Math.sqrt(nx * nx + ny * ny + nz * nz);
                if (len < 1e-9) {
                    nx = 0;
                    ny = 1;
                    nz = 0;
                } else {
                    nx /= len;
                    ny /= len;
                    nz /= len;
                }
                double hx = 1;
                double hy = 0;
                if (Math.abs(nx) >= 0.9) {
                    hx = 0;
                    hy = 1;
                }
                // t1 = normalise(h x n), t2 = n x t1
                double t1x = hy * nz;
                double t1y = -hx * nz;
                double t1z = hx * ny - hy * nx;
                double tl = Math.sqrt(t1x * t1x + t1y * t1y + t1z * t1z);
                t1x /= tl;
                t1y /= tl;
                t1z /= tl;
                double t2x = ny * t1z - nz * t1y;
                double t2y = nz * t1x - nx * t1z;
                double t2z = nx * t1y - ny * t1x;
                double radius = shape.radius().eval(scope);
                double r = shape.surfaceOnly() ? radius : radius * Math.sqrt(random.nextDouble());
                double a = 2 * Math.PI * random.nextDouble();
                double c = r * Math.cos(a);
                double s = r * Math.sin(a);
                off[0] = t1x * c + t2x * s;
                off[1] = t1y * c + t2y * s;
                off[2] = t1z * c + t2z * s;
            }
        }
        switch (shape.direction()) {
            case OUTWARDS, INWARDS -> {
                double len = Math.sqrt(off[0] * off[0] + off[1] * off[1] + off[2] * off[2]);
                if (len >= 1e-9) {
                    double sign = shape.direction() == ParticleEffect.DirectionMode.INWARDS ? -1 : 1;
                    d[0] = off[0] / len * sign;
                    d[1] = off[1] / len * sign;
                    d[2] = off[2] / len * sign;
                }
            }
            case VECTOR -> {
                double x = shape.directionVector().eval(scope, 0);
                double y = shape.directionVector().eval(scope, 1);
                double z = shape.directionVector().eval(scope, 2);
                double len = Math.sqrt(x * x + y * y + z * z);
                if (len >= 1e-9) {
                    d[0] = x / len;
                    d[1] = y / len;
                    d[2] = z / len;
                }
            }
        }
        off[0] += shape.offset().eval(scope, 0);
        off[1] += shape.offset().eval(scope, 1);
        off[2] += shape.offset().eval(scope, 2);
    }

    private void box(double[] off, double hx, double hy, double hz, boolean surface) {
        off[0] = (2 * random.nextDouble() - 1) * hx;
        off[1] = (2 * random.nextDouble() - 1) * hy;
        off[2] = (2 * random.nextDouble() - 1) * hz;
        if (surface) {
            double wx = hy * hz;
            double wy = hx * hz;
            double wz = hx * hy;
            double pick = random.nextDouble() * (wx + wy + wz);
            double sign = random.nextBoolean() ? 1 : -1;
            if (pick < wx) {
                off[0] = sign * hx;
            } else if (pick < wx + wy) {
                off[1] = sign * hy;
            } else {
                off[2] = sign * hz;
            }
        }
    }

    private void updateParticles() {
        int i = 0;
        while (i < count) {
            if (updateOne(i)) {
                i++;
            } else {
                remove(i);
            }
        }
    }

    private void remove(int i) {
        int last = count - 1;
        if (i != last) {
            System.arraycopy(pos, last * 3, pos, i * 3, 3);
            System.arraycopy(prev, last * 3, prev, i * 3, 3);
            System.arraycopy(vel, last * 3, vel, i * 3, 3);
            System.arraycopy(dir, last * 3, dir, i * 3, 3);
            System.arraycopy(origin, last * 3, origin, i * 3, 3);
            System.arraycopy(rnd, last * 4, rnd, i * 4, 4);
            rot[i] = rot[last];
            prevRot[i] = prevRot[last];
            rotRate[i] = rotRate[last];
            pAge[i] = pAge[last];
            pLife[i] = pLife[last];
        }
        count--;
    }

    /** One step of particle i; false when it dies. */
    private boolean updateOne(int i) {
        int p = i * 3;
        prev[p] = pos[p];
        prev[p + 1] = pos[p + 1];
        prev[p + 2] = pos[p + 2];
        prevRot[i] = rot[i];
        pAge[i] += TICK_SECONDS;
        setParticleValues(i, pAge[i]);
        if (pAge[i] >= pLife[i] - CLOCK_EPS) {
            return false;
        }
        ParticleEffect.ParticleLifetime pl = effect.particleLifetime();
        if (pl != null && pl.expiration() != null && pl.expiration().eval(scope) != 0) {
            return false;
        }
        ParticleEffect.Motion motion = effect.motion();
        if (motion != null && motion.mode() == ParticleEffect.MotionMode.PARAMETRIC) {
            if (motion.relativePosition() != null) {
                pos[p] = origin[p] + motion.relativePosition().eval(scope, 0);
                pos[p + 1] = origin[p + 1] + motion.relativePosition().eval(scope, 1);
                pos[p + 2] = origin[p + 2] + motion.relativePosition().eval(scope, 2);
            }
            if (motion.direction() != null) {
                double x = motion.direction().eval(scope, 0);
                double y = motion.direction().eval(scope, 1);
                double z = motion.direction().eval(scope, 2);
                double len = Math.sqrt(x * x + y * y + z * z);
                if (len > 1e-9) {
                    dir[p] = x / len;
                    dir[p + 1] = y / len;
                    dir[p + 2] = z / len;
                }
            }
            if (motion.rotation() != null) {
                rot[i] = motion.rotation().eval(scope);
            }
        } else {
            double ax = 0;
            double ay = 0;
            double az = 0;
            double drag = 0;
            double rotAcc = 0;
            double rotDrag = 0;
            if (motion != null && motion.mode() == ParticleEffect.MotionMode.DYNAMIC) {
                ax = motion.linearAcceleration().eval(scope, 0);
                ay = motion.linearAcceleration().eval(scope, 1);
                az = motion.linearAcceleration().eval(scope, 2);
                drag = motion.linearDrag().eval(scope);
                rotAcc = motion.rotationAcceleration().eval(scope);
                rotDrag = motion.rotationDrag().eval(scope);
            }
            double dt = TICK_SECONDS;
            vel[p] += (ax - drag * vel[p]) * dt;
            vel[p + 1] += (ay - drag * vel[p + 1]) * dt;
            vel[p + 2] += (az - drag * vel[p + 2]) * dt;
            pos[p] += vel[p] * dt;
            pos[p + 1] += vel[p + 1] * dt;
            pos[p + 2] += vel[p + 2] * dt;
            rotRate[i] += (rotAcc - rotDrag * rotRate[i]) * dt;
            rot[i] += rotRate[i] * dt;
            double speed = Math.sqrt(vel[p] * vel[p] + vel[p + 1] * vel[p + 1] + vel[p + 2] * vel[p + 2]);
            if (speed > 1e-6) {
                dir[p] = vel[p] / speed;
                dir[p + 1] = vel[p + 1] / speed;
                dir[p + 2] = vel[p + 2] / speed;
            }
        }
        ParticleEffect.KillPlane kp = effect.killPlane();
        if (kp != null) {
            double[] e = tmp;
            e[0] = pos[p];
            e[1] = pos[p + 1];
            e[2] = pos[p + 2];
            if (!effect.localSpace().position()) {
                transform.worldToLocal(e);
            }
            if (kp.a() * e[0] + kp.b() * e[1] + kp.c() * e[2] + kp.d() < 0) {
                return false;
            }
        }
        return !(Double.isNaN(pos[p]) || Double.isNaN(pos[p + 1]) || Double.isNaN(pos[p + 2]));
    }

    /** Stops spawning and lets the live particles finish. */
    public void kill() {
        expired = true;
        spawning = false;
        if (count == 0) {
            state = State.DEAD;
        }
    }

    /** Drops every particle; a killed emitter becomes dead. */
    public void clear() {
        count = 0;
        if (expired) {
            state = State.DEAD;
        }
    }

    public boolean finished() {
        return started && expired && count == 0;
    }

    public State state() {
        return state;
    }

    public int count() {
        return count;
    }

    public int capacity() {
        return capacity;
    }

    public double emitterAge() {
        return age;
    }

    public double emitterLifetime() {
        return activeTime;
    }

    public EmitterTransform transform() {
        return transform;
    }

    public ParticleEffect effect() {
        return effect;
    }

    public MolangScope scope() {
        return scope;
    }

    public ParticleQueries queries() {
        return queries;
    }

    public double x(int i) {
        return pos[i * 3];
    }

    public double y(int i) {
        return pos[i * 3 + 1];
    }

    public double z(int i) {
        return pos[i * 3 + 2];
    }

    public double velocityX(int i) {
        return vel[i * 3];
    }

    public double velocityY(int i) {
        return vel[i * 3 + 1];
    }

    public double velocityZ(int i) {
        return vel[i * 3 + 2];
    }

    public double rotation(int i) {
        return rot[i];
    }

    public double rotationRate(int i) {
        return rotRate[i];
    }

    public double age(int i) {
        return pAge[i];
    }

    public double lifetime(int i) {
        return pLife[i];
    }

    public double randomValue(int i, int which) {
        return rnd[i * 4 + which];
    }

    /** The particle's world position at the partial tick. */
    public void worldPosition(int i, float partialTick, double[] out) {
        double t = partialTick;
        int p = i * 3;
        double x = prev[p] + (pos[p] - prev[p]) * t;
        double y = prev[p + 1] + (pos[p + 1] - prev[p + 1]) * t;
        double z = prev[p + 2] + (pos[p + 2] - prev[p + 2]) * t;
        if (effect.localSpace().position()) {
            frame.lerpOrigin(previous, transform, t);
            out[0] = x;
            out[1] = y;
            out[2] = z;
            if (effect.localSpace().rotation()) {
                frame.localToWorld(out);
            } else {
                out[0] += frame.x();
                out[1] += frame.y();
                out[2] += frame.z();
            }
        } else {
            out[0] = x;
            out[1] = y;
            out[2] = z;
        }
    }

    /** Fills what particle i looks like at the partial tick. */
    public void appearance(int i, float partialTick, ParticleAppearance out) {
        double a = pAge[i] + partialTick * TICK_SECONDS;
        if (pLife[i] > 0) {
            a = Math.min(a, pLife[i]);
        }
        setParticleValues(i, a);
        double[] w = tmp2;
        worldPosition(i, partialTick, w);
        out.x = w[0];
        out.y = w[1];
        out.z = w[2];
        out.rotation = prevRot[i] + (rot[i] - prevRot[i]) * partialTick;
        out.dirX = dir[i * 3];
        out.dirY = dir[i * 3 + 1];
        out.dirZ = dir[i * 3 + 2];
        out.age = a;
        out.lifetime = pLife[i];
        Billboard bb = effect.billboard();
        out.u0 = 0;
        out.v0 = 0;
        out.u1 = 1;
        out.v1 = 1;
        if (bb == null) {
            out.sizeX = 0;
            out.sizeY = 0;
        } else {
            out.sizeX = bb.size().eval(scope, 0);
            out.sizeY = bb.size().eval(scope, 1);
            uv(bb, a, pLife[i], out);
        }
        colour(out);
    }

    private void uv(Billboard bb, double a, double life, ParticleAppearance out) {
        double tw = bb.textureWidth();
        double th = bb.textureHeight();
        if (bb.flipbook() != null) {
            ParticleEffect.Flipbook f = bb.flipbook();
            int frames = Math.max(1, f.maxFrame().evalInt(scope));
            double raw = f.stretchToLifetime() && life > 0 ? a / life * frames : a * f.framesPerSecond().eval(scope);
            int index = (int) Math.floor(raw);
            if (f.loop()) {
                index = Math.floorMod(index, frames);
            } else {
                index = Math.max(0, Math.min(frames - 1, index));
            }
            double cu = f.baseUv().eval(scope, 0) + f.stepUv().eval(scope, 0) * index;
            double cv = f.baseUv().eval(scope, 1) + f.stepUv().eval(scope, 1) * index;
            out.u0 = cu / tw;
            out.v0 = cv / th;
            out.u1 = (cu + f.sizeUv().eval(scope, 0)) / tw;
            out.v1 = (cv + f.sizeUv().eval(scope, 1)) / th;
        } else if (bb.uv() != null) {
            double u = bb.uv().eval(scope, 0);
            double v = bb.uv().eval(scope, 1);
            out.u0 = u / tw;
            out.v0 = v / th;
            out.u1 = (u + bb.uvSize().eval(scope, 0)) / tw;
            out.v1 = (v + bb.uvSize().eval(scope, 1)) / th;
        }
    }

    private void colour(ParticleAppearance out) {
        ParticleEffect.Tinting tint = effect.tinting();
        if (tint == null) {
            out.red = out.green = out.blue = out.alpha = 1;
            return;
        }
        if (tint.color() != null) {
            out.red = (float) tint.color().eval(scope, 0);
            out.green = (float) tint.color().eval(scope, 1);
            out.blue = (float) tint.color().eval(scope, 2);
            out.alpha = (float) tint.color().eval(scope, 3);
            return;
        }
        ParticleEffect.Gradient g = tint.gradient();
        double t = g.interpolant().eval(scope);
        if (Double.isNaN(t)) {
            t = 0;
        }
        double[] stops = g.stops();
        int n = stops.length;
        NumVec lo;
        NumVec hi;
        double f;
        if (n == 1 || t <= stops[0]) {
            lo = hi = g.colors()[0];
            f = 0;
        } else if (t >= stops[n - 1]) {
            lo = hi = g.colors()[n - 1];
            f = 0;
        } else {
            int k = 1;
            while (stops[k] <= t) {
                k++;
            }
            lo = g.colors()[k - 1];
            hi = g.colors()[k];
            double span = stops[k] - stops[k - 1];
            f = span > 0 ? (t - stops[k - 1]) / span : 0;
        }
        out.red = (float) mix(lo, hi, 0, f);
        out.green = (float) mix(lo, hi, 1, f);
        out.blue = (float) mix(lo, hi, 2, f);
        out.alpha = (float) mix(lo, hi, 3, f);
    }

    private double mix(NumVec lo, NumVec hi, int c, double f) {
        double a = lo.eval(scope, c);
        return lo == hi ? a : a + (hi.eval(scope, c) - a) * f;
    }
}
