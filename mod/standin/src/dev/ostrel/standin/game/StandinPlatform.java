package dev.ostrel.standin.game;

import dev.ostrel.client.platform.BlockShapes;
import dev.ostrel.client.platform.ChatPort;
import dev.ostrel.client.platform.ClientCommands;
import dev.ostrel.client.platform.ClientEvents;
import dev.ostrel.client.platform.ClipboardPort;
import dev.ostrel.client.platform.ConnectPort;
import dev.ostrel.client.platform.ContainerPort;
import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.HostSystem;
import dev.ostrel.client.platform.HudLayers;
import dev.ostrel.client.platform.KeyBindings;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.LoaderPort;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.MonotonicClock;
import dev.ostrel.client.platform.Networking;
import dev.ostrel.client.platform.OptionStore;
import dev.ostrel.client.platform.PackRepository;
import dev.ostrel.client.platform.ParticleRegistry;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.ResourceReloads;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.platform.TextureRegistry;
import dev.ostrel.client.platform.VideoPort;
import dev.ostrel.client.platform.WindowPort;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;

/**
 * What the stand-in still answers itself for the ports the mod's Fabric binding leaves unbound: the parts of
 * the client state no game member is bound for, the avatar and face previews, and screens of the stand-in's
 * own that are not game screen classes.
 * Installed before the binding, which answers everything else; for those ports (and the log before the
 * binding exists, the clock and the host) this answers as the detached platform does on the real game, so
 * a binding that fails here fails as it would there.
 */
final class StandinPlatform implements GamePlatform {
    private final ClientData data;
    private final GamePlatform detached;

    StandinPlatform(ClientData data, GamePlatform detached) {
        this.data = data;
        this.detached = detached;
    }

    private final ScreenPort screens = new ScreenPort() {
        @Override
        public Optional<GameScreen> current() {
            return data.screen;
        }

        @Override
        public void set(Optional<GameScreen> s) {
            data.screen = s;
        }

        /** Each preview id's last view, so an unchanged avatar is blitted without being cast again. */
        private final Map<Integer, AvatarView> avatars = new HashMap<>();

        @Override
        public boolean drawAvatar(RenderSubmission.Canvas canvas, AvatarView view) {
            if (!data.state.player) {
                return false;
            }
            String id = "standin:avatar/" + view.previewId();
            if (!view.equals(avatars.get(view.previewId())) || !data.textures.containsKey(id)) {
                int[] pixels = StandinAvatars.render(skin(), view);
                if (pixels == null) {
                    return false;
                }
                data.textures.put(id, pixels);
                avatars.put(view.previewId(), view);
            }
            canvas.blit(id, view.x0(), view.y0(), view.x1() - view.x0(), view.y1() - view.y0());
            return true;
        }

        @Override
        public boolean drawFace(RenderSubmission.Canvas canvas, int x, int y, int size) {
            return data.state.player && StandinAvatars.drawFace(canvas, skin(), x, y, size);
        }

        private int[] skin() {
            return data.state.skin != null ? data.state.skin : StandinAvatars.defaultSkin();
        }
    };

    // --- the ports left to the stand-in ---

    @Override
    public ScreenPort screens() {
        return screens;
    }

    @Override
    public StandinState state() {
        return data.state;
    }

    // --- the ports the binding binds, the clock and the host: as on the real game before the binding ---

    @Override
    public RenderSubmission render() {
        return detached.render();
    }

    @Override
    public BlockShapes blockShapes() {
        return detached.blockShapes();
    }

    @Override
    public LogPort logs() {
        return detached.logs();
    }

    @Override
    public LevelView world() {
        return detached.world();
    }

    @Override
    public OptionStore options() {
        return detached.options();
    }

    @Override
    public VideoPort video() {
        return detached.video();
    }

    @Override
    public PackRepository packs() {
        return detached.packs();
    }

    @Override
    public LoaderPort loader() {
        return detached.loader();
    }

    @Override
    public ClientEvents events() {
        return detached.events();
    }

    @Override
    public MonotonicClock clock() {
        return detached.clock();
    }

    @Override
    public HostSystem host() {
        return detached.host();
    }

    @Override
    public Networking networking() {
        return detached.networking();
    }

    @Override
    public KeyBindings keys() {
        return detached.keys();
    }

    @Override
    public HudLayers hud() {
        return detached.hud();
    }

    @Override
    public TextureRegistry textures() {
        return detached.textures();
    }

    @Override
    public ClipboardPort clipboard() {
        return detached.clipboard();
    }

    @Override
    public WindowPort window() {
        return detached.window();
    }

    @Override
    public ResourceReloads reloads() {
        return detached.reloads();
    }

    @Override
    public ParticleRegistry particles() {
        return detached.particles();
    }

    @Override
    public ContainerPort containers() {
        return detached.containers();
    }

    @Override
    public ChatPort chat() {
        return detached.chat();
    }

    @Override
    public ClientCommands commands() {
        return detached.commands();
    }

    @Override
    public ConnectPort connections() {
        return detached.connections();
    }
}
