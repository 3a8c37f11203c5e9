package dev.ostrel.client.video;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.VideoPort;
import java.util.Locale;
import java.util.regex.Pattern;

/** The graphics adapter, processors and memory of this game start, and the hardware tier they make. */
public final class HardwareProbe {
    public enum Tier {
        LOW("Low"), MID("Mid"), HIGH("High");

        private final String label;

        Tier(String label) {
            this.label = label;
        }

        public String label() {
            return label;
        }
    }

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final Pattern[] STRONG = {Pattern.compile(".*\\bRTX ?\\d{4}.*"),
        Pattern.compile(".*\\bRX ?[5-9]\\d{3}\\b.*"), Pattern.compile(".*\\bARC[ (]+[AB]\\d{3}.*"),
        Pattern.compile(".*\\bRADEON (PRO )?W\\d{4}.*")};
    private static final Pattern[] MIDDLE = {Pattern.compile(".*\\bGTX ?\\d{3,4}.*"),
        Pattern.compile(".*\\bRX ?\\d{3}\\b.*"), Pattern.compile(".*\\bQUADRO\\b.*")};
    private static final String[] INTEGRATED = {"UHD", "HD GRAPHICS", "IRIS", "VEGA", "RADEON GRAPHICS",
        "RADEON(TM) GRAPHICS"};

    private static volatile HardwareProbe instance;

    private final String gpuName;
    private final boolean discrete;
    private final int cores;
    private final long systemRamGib;
    private final Tier tier;
    private final String backendName;

    HardwareProbe(String gpuName, boolean discrete, int cores, long ramGib, String backendName) {
        this.gpuName = gpuName;
        this.discrete = discrete;
        this.cores = cores;
        this.systemRamGib = ramGib;
        this.backendName = backendName;
        this.tier = classify(gpuName, discrete, !gpuName.isEmpty(), cores, ramGib);
    }

    /** The probe, built on the first call. */
    public static HardwareProbe get() {
        HardwareProbe p = instance;
        if (p == null) {
            synchronized (HardwareProbe.class) {
                p = instance;
                if (p == null) {
                    p = probe(Platform.get().video());
                    instance = p;
                }
            }
        }
        return p;
    }

    /** Forgets the probe so the next {@link #get} measures again (tests). */
    public static synchronized void forget() {
        instance = null;
    }

    public static HardwareProbe probe(VideoPort video) {
        String name = "";
        String backend = "";
        boolean discrete = false;
        try {
            VideoPort.Device d = video.device();
            if (d != null) {
                name = cleanName(d.name());
                discrete = "DISCRETE".equals(d.type());
                try {
                    backend = d.backendName() == null ? "" : d.backendName();
                } catch (RuntimeException e) {
                    backend = "";
                }
            }
        } catch (RuntimeException e) {
            LOG.warn("Ostrel video: no GPU info on this drop ({})", String.valueOf(e.getMessage()));
        }
        int cores = video.cores();
        long bytes = video.totalMemoryBytes();
        long gib = bytes <= 0 ? 0 : Math.round(bytes / (double) (1L << 30));
        HardwareProbe p = new HardwareProbe(name, discrete, cores, gib, backend);
        LOG.info("Ostrel video: hardware probe \u2014 gpu='{}' discrete={} backend='{}' cores={} ram={}GiB -> {} tier",
                p.gpuName, p.discrete, backend.isEmpty() ? "unknown" : backend, cores, gib, p.tier.label());
        return p;
    }

    /** The adapter name up to a "/" that is not its first character, trimmed. */
    public static String cleanName(String raw) {
        if (raw == null) {
            return "";
        }
        int slash = raw.indexOf('/');
        String n = slash > 0 ? raw.substring(0, slash) : raw;
        return n.trim();
    }

    public static Tier classify(String name, boolean discrete, boolean known, int cores, long ramGib) {
        String n = known && name != null ? name.toUpperCase(Locale.ROOT) : "";
        boolean strong = any(STRONG, n);
        boolean middle = any(MIDDLE, n);
        boolean integrated = false;
        for (String i : INTEGRATED) {
            integrated |= n.contains(i);
        }
        boolean lowMem = ramGib > 0 && ramGib < 8;
        boolean strongCpu = cores >= 8 && (ramGib == 0 || ramGib >= 16);
        if (strong && !lowMem) {
            return Tier.HIGH;
        }
        if (strong || middle || (discrete && !integrated)) {
            return lowMem ? Tier.LOW : Tier.MID;
        }
        if (known && integrated) {
            return Tier.LOW;
        }
        return strongCpu && !lowMem ? Tier.MID : Tier.LOW;
    }

    private static boolean any(Pattern[] ps, String n) {
        for (Pattern p : ps) {
            if (p.matcher(n).matches()) {
                return true;
            }
        }
        return false;
    }

    public String summary() {
        StringBuilder sb = new StringBuilder(gpuKnown() ? gpuName : "Unknown GPU");
        sb.append(" \u00b7 ").append(cores).append(" threads");
        if (systemRamGib != 0) {
            sb.append(" \u00b7 ").append(systemRamGib).append(" GB");
        }
        sb.append(" \u00b7 ").append(tier.label()).append(" tier");
        return sb.toString();
    }

    public boolean vulkanActive() {
        return backendName.equalsIgnoreCase("Vulkan");
    }

    public String gpuName() {
        return gpuName;
    }

    public boolean gpuKnown() {
        return !gpuName.isEmpty();
    }

    public boolean discrete() {
        return discrete;
    }

    public int cores() {
        return cores;
    }

    public long systemRamGib() {
        return systemRamGib;
    }

    public Tier tier() {
        return tier;
    }

    public String backendName() {
        return backendName;
    }
}
