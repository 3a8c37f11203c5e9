package dev.ostrel.client.packs;

import dev.ostrel.client.base.ClientTasks;
import dev.ostrel.client.platform.PackRepository;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.video.IrisCompat;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * The pack browsers, the icon cache and the packs screen's selection model over the game's pack
 * repository and the shader loader; the browsers and the cache are made on first use and kept for the game.
 */
public final class GamePacks {
    private GamePacks() {}

    private static volatile ModrinthBrowse packs;
    private static volatile ShaderBrowse shaders;
    private static volatile PackIcons icons;

    /** Install target: the repository's folder and selection, and the shader loader's folder and switch. */
    public static PackTarget target(PackRepository repo) {
        return new PackTarget() {
            @Override
            public Path resourcePackDir() {
                return repo.resourcePackDir();
            }

            @Override
            public Path shaderPackDir() {
                return IrisCompat.packsDirectory();
            }

            @Override
            public List<String> reloadAvailable() {
                return repo.reload().stream().map(PackRepository.Pack::id).toList();
            }

            @Override
            public List<String> selectedPacks() {
                return repo.selected();
            }

            @Override
            public void selectAndApply(List<String> ids) {
                repo.selectAndApply(ids);
            }

            @Override
            public void selectShaderPack(String fileName) {
                IrisCompat.setPack(fileName);
            }

            @Override
            public boolean shadersOn() {
                return IrisCompat.shadersEnabled();
            }

            @Override
            public void setShadersOn(boolean on) {
                IrisCompat.setShadersEnabled(on);
            }
        };
    }

    /** Root "pack.png" files of installed packs. */
    public static PackIcons.PackFiles files(PackRepository repo) {
        return id -> repo.rootFile(id, "pack.png");
    }

    /**
     * The selection model the packs screen edits: a working copy of the repository's selection (shown
     * highest first, as the game lists it), stored and applied by {@code commit}.
     */
    public static PackHub.Model model(PackRepository repo) {
        return new SelectionModel(repo);
    }

    private static final class SelectionModel implements PackHub.Model {
        private final PackRepository repo;
        private final List<String> selected = new ArrayList<>();
        private Map<String, PackRepository.Pack> byId = Map.of();

        SelectionModel(PackRepository repo) {
            this.repo = repo;
            read(repo.available());
            List<String> stored = new ArrayList<>(repo.selected());
            java.util.Collections.reverse(stored);
            selected.addAll(stored);
            selected.removeIf(id -> !byId.containsKey(id));
        }

        private void read(List<PackRepository.Pack> all) {
            Map<String, PackRepository.Pack> m = new java.util.LinkedHashMap<>();
            all.forEach(p -> m.put(p.id(), p));
            byId = m;
        }

        @Override
        public List<? extends PackHub.Entry> selected() {
            return selected.stream().map(id -> new Row(byId.get(id))).toList();
        }

        @Override
        public List<? extends PackHub.Entry> unselected() {
            return byId.values().stream().filter(p -> !selected.contains(p.id())).map(Row::new).toList();
        }

        @Override
        public void commit() {
            List<String> out = new ArrayList<>(selected);
            java.util.Collections.reverse(out);
            repo.selectAndApply(out);
        }

        @Override
        public void refresh() {
            read(repo.reload());
            selected.removeIf(id -> !byId.containsKey(id));
        }

        /** The lowest index a movable pack may take: below the packs fixed at the top. */
        private int firstMovable() {
            int i = 0;
            while (i < selected.size() && byId.get(selected.get(i)).fixedPosition()) {
                i++;
            }
            return i;
        }

        /** The highest index a movable pack may take: above the packs fixed at the bottom. */
        private int lastMovable() {
            int i = selected.size() - 1;
            while (i >= 0 && byId.get(selected.get(i)).fixedPosition()) {
                i--;
            }
            return i;
        }

        private final class Row implements PackHub.Entry {
            private final PackRepository.Pack pack;

            Row(PackRepository.Pack pack) {
                this.pack = pack;
            }

            private int at() {
                return selected.indexOf(pack.id());
            }

            @Override
            public String id() {
                return pack.id();
            }

            @Override
            public String title() {
                return pack.title();
            }

            @Override
            public boolean required() {
                return pack.required();
            }

            @Override
            public boolean fixedPosition() {
                return pack.fixedPosition();
            }

            @Override
            public boolean canSelect() {
                return at() < 0;
            }

            @Override
            public boolean canUnselect() {
                return at() >= 0 && !pack.required();
            }

            @Override
            public boolean canMoveUp() {
                int i = at();
                return i > firstMovable() && !pack.fixedPosition();
            }

            @Override
            public boolean canMoveDown() {
                int i = at();
                return i >= 0 && i < lastMovable() && !pack.fixedPosition();
            }

            @Override
            public void select() {
                if (canSelect()) {
                    selected.add(firstMovable(), pack.id());
                }
            }

            @Override
            public void unselect() {
                if (canUnselect()) {
                    selected.remove(pack.id());
                }
            }

            @Override
            public void moveUp() {
                if (canMoveUp()) {
                    int i = at();
                    selected.set(i, selected.get(i - 1));
                    selected.set(i - 1, pack.id());
                }
            }

            @Override
            public void moveDown() {
                if (canMoveDown()) {
                    int i = at();
                    selected.set(i, selected.get(i + 1));
                    selected.set(i + 1, pack.id());
                }
            }
        }
    }

    private static ExecutorService pool(String name, int threads) {
        return Executors.newFixedThreadPool(threads, r -> {
            Thread t = new Thread(r, name);
            t.setDaemon(true);
            return t;
        });
    }

    private static PackBrowser.Env env(String worker) {
        var loader = Platform.get().loader();
        PackHttp http = new PackHttp(PackHttp.jdk(), loader.modVersion("ostrel").orElse("dev"));
        return new PackBrowser.Env(PackHttp.apiBase(System.getProperty("ostrel.modrinth")),
                loader.modVersion("minecraft").orElse("26.2"), http, pool(worker, 2), ClientTasks.executor(),
                target(Platform.get().packs()));
    }

    public static ModrinthBrowse resourcePacks() {
        if (packs == null) {
            synchronized (GamePacks.class) {
                if (packs == null) {
                    packs = new ModrinthBrowse(env("ostrel-packs"));
                }
            }
        }
        return packs;
    }

    public static ShaderBrowse shaderPacks() {
        if (shaders == null) {
            synchronized (GamePacks.class) {
                if (shaders == null) {
                    shaders = new ShaderBrowse(env("ostrel-shaders"));
                }
            }
        }
        return shaders;
    }

    public static PackIcons icons() {
        if (icons == null) {
            synchronized (GamePacks.class) {
                if (icons == null) {
                    var loader = Platform.get().loader();
                    icons = new PackIcons(new PackHttp(PackHttp.jdk(), loader.modVersion("ostrel").orElse("dev")),
                            files(Platform.get().packs()), pool("ostrel-pack-icons", 2), ClientTasks.executor());
                }
            }
        }
        return icons;
    }
}
