package dev.ostrel.client.fabric;

import com.mojang.blaze3d.vertex.PoseStack;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.LogPort;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Optional;
import java.util.function.Function;
import java.util.function.Supplier;
import net.minecraft.client.CameraType;
import net.minecraft.client.KeyMapping;
import net.minecraft.client.Minecraft;
import net.minecraft.client.Options;
import net.minecraft.client.gui.Gui;
import net.minecraft.client.gui.Hud;
import net.minecraft.client.multiplayer.ClientLevel;
import net.minecraft.client.multiplayer.ServerData;
import net.minecraft.client.player.LocalPlayer;
import net.minecraft.client.server.IntegratedServer;
import net.minecraft.core.BlockPos;
import net.minecraft.core.registries.BuiltInRegistries;
import net.minecraft.resources.Identifier;
import net.minecraft.resources.ResourceKey;
import net.minecraft.world.entity.EquipmentSlot;
import net.minecraft.world.entity.HumanoidArm;
import net.minecraft.world.entity.player.Inventory;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.LightLayer;
import net.minecraft.world.phys.BlockHitResult;
import net.minecraft.world.level.storage.LevelResource;
import net.minecraft.world.phys.HitResult;
import net.minecraft.world.scores.DisplaySlot;
import net.minecraft.world.scores.Objective;
import net.minecraft.world.scores.PlayerScoreEntry;
import net.minecraft.world.scores.PlayerTeam;
import net.minecraft.world.scores.Scoreboard;

/**
 * The local player, its connection and the client as the game holds them: whether there is a player, its
 * position, yaw, pitch, age and eye height, its health, absorption, hurt time, death, game mode (spectator;
 * whether its abilities let it be hurt; flying), saturation, ground contact, sprinting, main arm and
 * off-hand item, its equipment and inventory (each stack's item id, name and count; damage and enchantments
 * are not read and answer 0 and none); its level's dimension, height, and the biome and block light at the
 * player's block; whether the client is connected, to its own integrated server, paused, the server joined
 * and the open save's folder; the GUI scale, the camera type, the movement and sprint key mappings (held, set
 * down, their keys), whether the mouse is held, the block the crosshair is on, the width of a text in the
 * game's font, the frame counter, the HUD and debug-overlay toggles, the selected resource packs and the
 * level's sidebar, the main camera's position and pose (its yaw and pitch, read off the game renderer's camera
 * as {@link GameCamera} finds it) and moving a first-person pose (the game's pose stack).
 * Everything else answers as the fallback does; so does every call once a member is missing in this game.
 */
final class FabricClientState implements ClientState, PartlyBound {
    private final ClientState fallback;
    private final GameCalls calls;
    private final GameCamera camera;

    FabricClientState(ClientState fallback, LogPort log, GameCamera camera) {
        this.fallback = fallback;
        this.calls = new GameCalls("client state", log);
        this.camera = camera;
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("client state: the player's fall distance, blocking hand, effects, ping, its items' damage and"
                + " enchantments, world (day time, ground, the aimed block's outline), whether the server is a realm,"
                + " boss bars, session profile, smooth camera and mouse options");
    }

    /** The answer read off the local player, the neutral answer without one, the fallback's once off. */
    private <T> T player(Function<LocalPlayer, T> read, T none, Supplier<T> otherwise) {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            LocalPlayer p = client == null || client.level == null ? null : client.player;
            return p == null ? none : read.apply(p);
        }, otherwise);
    }

    /**
     * The answer read off the client's level (with a player in it, as the port's neutral answers mean "no
     * player"), the neutral answer without one, the fallback's once off.
     */
    private <T> T level(Function<ClientLevel, T> read, T none, Supplier<T> otherwise) {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            ClientLevel level = client == null || client.player == null ? null : client.level;
            return level == null ? none : read.apply(level);
        }, otherwise);
    }

    /** The block the local player's feet are in. */
    private static BlockPos feet(LocalPlayer p) {
        return new BlockPos((int) Math.floor(p.getX()), (int) Math.floor(p.getY()), (int) Math.floor(p.getZ()));
    }

    /** A registry key's id ("minecraft:the_nether"), empty without one. */
    private static String id(ResourceKey<?> key) {
        Identifier id = key == null ? null : key.identifier();
        return id == null ? "" : id.toString();
    }

    /**
     * The port's item of a stack, null for the empty stack: the item's registry id, the stack's name and
     * count. Damage and enchantments are not read (no 26.x source shows their members on both versions).
     */
    private static Item item(ItemStack stack) {
        if (stack == null || stack.isEmpty()) {
            return null;
        }
        Identifier key = BuiltInRegistries.ITEM.getKey(stack.getItem());
        return new Item(key == null ? "" : key.toString(), stack.getHoverName().getString(), stack.getCount(), 0, 0,
                List.of());
    }

    /** The game's equipment slot of a port slot name, null for a name that is none. */
    private static EquipmentSlot slot(String name) {
        if (name == null) {
            return null;
        }
        return switch (name) {
            case "head" -> EquipmentSlot.HEAD;
            case "chest" -> EquipmentSlot.CHEST;
            case "legs" -> EquipmentSlot.LEGS;
            case "feet" -> EquipmentSlot.FEET;
            case "mainhand" -> EquipmentSlot.MAINHAND;
            case "offhand" -> EquipmentSlot.OFFHAND;
            default -> null;
        };
    }

    /** The answer read off the game's client, the fallback's without a client or once off. */
    private <T> T client(Function<Minecraft, T> read, Supplier<T> otherwise) {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            return client == null ? null : read.apply(client);
        }, otherwise);
    }

    /**
     * Like {@link #client}, for an answer that may be "none" (null to the caller): the port's calls take a
     * missing answer as "ask the fallback", so none travels through them as an empty optional.
     */
    private <T> T clientOrNone(Function<Minecraft, T> read, Supplier<T> otherwise) {
        return client(c -> Optional.ofNullable(read.apply(c)), () -> Optional.ofNullable(otherwise.get()))
                .orElse(null);
    }

    /** The game's own key mapping of a movement binding, null for a name that is none. */
    private static KeyMapping movementKey(Minecraft client, String binding) {
        Options o = client.options;
        if (o == null || binding == null) {
            return null;
        }
        return switch (binding) {
            case "forward" -> o.keyUp;
            case "back" -> o.keyDown;
            case "left" -> o.keyLeft;
            case "right" -> o.keyRight;
            case "jump" -> o.keyJump;
            case "sneak" -> o.keyShift;
            case "sprint" -> o.keySprint;
            default -> null;
        };
    }

    /**
     * The port's name of a camera type: the game's first-person type is "first", its mirrored one (the
     * camera in front, looking back) "third_front", any other "third_back".
     */
    static String perspective(CameraType type) {
        if (type == null || type == CameraType.FIRST_PERSON) {
            return "first";
        }
        return type.name().endsWith("FRONT") ? "third_front" : "third_back";
    }

    @Override
    public boolean hasPlayer() {
        return player(p -> Boolean.TRUE, Boolean.FALSE, fallback::hasPlayer);
    }

    @Override
    public double x() {
        return player(LocalPlayer::getX, 0.0, fallback::x);
    }

    @Override
    public double y() {
        return player(LocalPlayer::getY, 0.0, fallback::y);
    }

    @Override
    public double z() {
        return player(LocalPlayer::getZ, 0.0, fallback::z);
    }

    @Override
    public float yaw() {
        return player(p -> p.getYRot(1.0f), 0.0f, fallback::yaw);
    }

    @Override
    public long playerTicks() {
        return player(p -> (long) p.tickCount, 0L, fallback::playerTicks);
    }

    @Override
    public boolean connected() {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            return client != null && client.getConnection() != null;
        }, fallback::connected);
    }

    @Override
    public double eyeHeight() {
        return player(p -> (double) p.getEyeHeight(), 1.62, fallback::eyeHeight);
    }

    @Override
    public float pitch() {
        return player(LocalPlayer::getXRot, 0.0f, fallback::pitch);
    }

    @Override
    public float health() {
        return player(LocalPlayer::getHealth, 20.0f, fallback::health);
    }

    @Override
    public float maxHealth() {
        return player(LocalPlayer::getMaxHealth, 20.0f, fallback::maxHealth);
    }

    @Override
    public float absorption() {
        return player(LocalPlayer::getAbsorptionAmount, 0.0f, fallback::absorption);
    }

    @Override
    public int hurtTime() {
        return player(p -> p.hurtTime, 0, fallback::hurtTime);
    }

    @Override
    public boolean dead() {
        return player(LocalPlayer::isDeadOrDying, Boolean.FALSE, fallback::dead);
    }

    @Override
    public boolean spectator() {
        return player(LocalPlayer::isSpectator, Boolean.FALSE, fallback::spectator);
    }

    @Override
    public boolean canBeHurt() {
        // Creative and spectator players are invulnerable; survival and adventure ones are not.
        return player(p -> !p.getAbilities().invulnerable, Boolean.FALSE, fallback::canBeHurt);
    }

    @Override
    public boolean onGround() {
        return player(LocalPlayer::onGround, Boolean.TRUE, fallback::onGround);
    }

    @Override
    public boolean flying() {
        return player(p -> p.getAbilities().flying, Boolean.FALSE, fallback::flying);
    }

    @Override
    public double fallDistance() {
        return fallback.fallDistance();
    }

    @Override
    public float saturation() {
        return player(p -> p.getFoodData().getSaturationLevel(), 0.0f, fallback::saturation);
    }

    @Override
    public boolean sprinting() {
        return player(LocalPlayer::isSprinting, Boolean.FALSE, fallback::sprinting);
    }

    @Override
    public String blockingHand() {
        return fallback.blockingHand();
    }

    @Override
    public boolean rightHanded() {
        return player(p -> p.getMainArm() != HumanoidArm.LEFT, Boolean.TRUE, fallback::rightHanded);
    }

    @Override
    public boolean translatePose(Object pose, float x, float y, float z) {
        if (!(pose instanceof PoseStack)) {
            return fallback.translatePose(pose, x, y, z);
        }
        return calls.get(() -> {
            ((PoseStack) pose).translate((double) x, (double) y, (double) z);
            return Boolean.TRUE;
        }, () -> fallback.translatePose(pose, x, y, z));
    }

    @Override
    public boolean offhandHoldsItem() {
        return player(p -> {
            ItemStack held = p.getOffhandItem();
            return held != null && !held.isEmpty();
        }, Boolean.FALSE, fallback::offhandHoldsItem);
    }

    @Override
    public List<Effect> effects() {
        return fallback.effects();
    }

    @Override
    public String dimension() {
        return level(l -> id(l.dimension()), "", fallback::dimension);
    }

    @Override
    public String biome() {
        return level(l -> {
            String id = l.getBiome(feet(Minecraft.getInstance().player)).unwrapKey().map(FabricClientState::id)
                    .orElse("");
            return id.substring(id.indexOf(':') + 1);
        }, "", fallback::biome);
    }

    @Override
    public long dayTime() {
        return fallback.dayTime();
    }

    @Override
    public int minY() {
        return level(ClientLevel::getMinY, -64, fallback::minY);
    }

    @Override
    public int maxY() {
        return level(ClientLevel::getMaxY, 319, fallback::maxY);
    }

    @Override
    public double groundBelow(double x, double y, double z, double toY) {
        return fallback.groundBelow(x, y, z, toY);
    }

    @Override
    public int ping() {
        return fallback.ping();
    }

    @Override
    public boolean singleplayer() {
        return client(Minecraft::isLocalServer, fallback::singleplayer);
    }

    @Override
    public Server server() {
        return clientOrNone(c -> {
            ServerData data = c.getCurrentServer();
            // No 26.x source shows how the server entry tells a realm apart, so a realm reads as a server.
            return data == null ? null
                    : new Server(data.ip == null ? "" : data.ip, data.name == null ? "" : data.name, false);
        }, fallback::server);
    }

    @Override
    public java.nio.file.Path worldDir() {
        return clientOrNone(c -> {
            IntegratedServer server = c.getSingleplayerServer();
            // The save's root is the save folder's "." entry; normalised, it names the folder itself.
            return server == null ? null : server.getWorldPath(LevelResource.ROOT).normalize();
        }, fallback::worldDir);
    }

    @Override
    public int blockLight() {
        return level(l -> l.getBrightness(LightLayer.BLOCK, feet(Minecraft.getInstance().player)), 0,
                fallback::blockLight);
    }

    @Override
    public int[] targetBlock() {
        return clientOrNone(c -> {
            HitResult hit = c.level == null || c.player == null ? null : c.hitResult;
            if (hit == null || hit.getType() != HitResult.Type.BLOCK || !(hit instanceof BlockHitResult block)) {
                return null;
            }
            BlockPos pos = block.getBlockPos();
            return new int[] {pos.getX(), pos.getY(), pos.getZ()};
        }, fallback::targetBlock);
    }

    @Override
    public List<double[]> targetOutline() {
        return fallback.targetOutline();
    }

    @Override
    public double[] cameraPosition() {
        // The game's main camera, wherever the camera type or a mod put it; with the camera reads off, the
        // player's eyes (where the first-person camera is) from the position and eye height read above.
        return camera.read(GameCamera::position, this::eyes);
    }

    private double[] eyes() {
        return ClientState.super.cameraPosition();
    }

    @Override
    public Item item(String slot) {
        EquipmentSlot s = slot(slot);
        if (s == null) {
            return null;
        }
        // An empty slot is "none" (null to the caller), which travels through the port's calls as an empty
        // optional, as in clientOrNone.
        return player(p -> Optional.ofNullable(item(p.getItemBySlot(s))), Optional.<Item>empty(),
                () -> Optional.ofNullable(fallback.item(slot))).orElse(null);
    }

    @Override
    public List<Item> inventory() {
        return player(p -> {
            Inventory inv = p.getInventory();
            List<Item> items = new ArrayList<>();
            for (int i = 0, n = inv.getContainerSize(); i < n; i++) {
                Item it = item(inv.getItem(i));
                if (it != null) {
                    items.add(it);
                }
            }
            return List.copyOf(items);
        }, List.of(), fallback::inventory);
    }

    @Override
    public List<Pack> selectedPacks() {
        return client(c -> {
            List<Pack> packs = new ArrayList<>();
            // The game's pack, not the port's record of the same simple name.
            for (net.minecraft.server.packs.repository.Pack p : c.getResourcePackRepository().getSelectedPacks()) {
                packs.add(new Pack(p.getTitle().getString(), p.isRequired()));
            }
            return packs;
        }, fallback::selectedPacks);
    }

    @Override
    public int bossBars() {
        return fallback.bossBars();
    }

    @Override
    public String sidebarTitle() {
        return clientOrNone(c -> {
            Objective shown = sidebar(c);
            return shown == null ? null : shown.getDisplayName().getString();
        }, fallback::sidebarTitle);
    }

    /**
     * The lines of the sidebar as the game shows them: highest score first, equal scores by name (letter case
     * aside), each owner's name between its team's prefix and suffix, then the score; owners the game keeps
     * off the sidebar (names starting with '#') are left out.
     */
    @Override
    public List<String> sidebarLines() {
        return client(c -> {
            Objective shown = sidebar(c);
            if (shown == null) {
                return List.<String>of();
            }
            Scoreboard board = c.level.getScoreboard();
            List<PlayerScoreEntry> entries = new ArrayList<>(board.listPlayerScores(shown));
            entries.removeIf(e -> e.owner().startsWith("#"));
            entries.sort(Comparator.comparingInt(PlayerScoreEntry::value).reversed()
                    .thenComparing(PlayerScoreEntry::owner, String.CASE_INSENSITIVE_ORDER));
            List<String> lines = new ArrayList<>(entries.size());
            for (PlayerScoreEntry e : entries) {
                PlayerTeam team = board.getPlayersTeam(e.owner());
                String name = team == null ? e.owner()
                        : team.getPlayerPrefix().getString() + e.owner() + team.getPlayerSuffix().getString();
                lines.add(name + " " + e.value());
            }
            return lines;
        }, fallback::sidebarLines);
    }

    /** The objective the open level's sidebar shows, or null without a level or a sidebar objective. */
    private static Objective sidebar(Minecraft c) {
        ClientLevel level = c.level;
        return level == null ? null : level.getScoreboard().getDisplayObjective(DisplaySlot.SIDEBAR);
    }

    @Override
    public int guiTextWidth(String text) {
        if (text == null) {
            return 0;
        }
        return client(c -> c.font == null ? null : c.font.width(text), () -> fallback.guiTextWidth(text));
    }

    @Override
    public boolean movementDown(String binding) {
        return client(c -> {
            KeyMapping key = movementKey(c, binding);
            return key != null && key.isDown();
        }, () -> fallback.movementDown(binding));
    }

    @Override
    public java.util.UUID sessionProfileId() {
        return fallback.sessionProfileId();
    }

    @Override
    public void setMovementKey(String binding, boolean down) {
        client(c -> {
            KeyMapping key = movementKey(c, binding);
            if (key != null) {
                key.setDown(down);
            }
            return Boolean.TRUE;
        }, () -> {
            fallback.setMovementKey(binding, down);
            return Boolean.TRUE;
        });
    }

    @Override
    public String movementKeyName(String binding) {
        return client(c -> {
            KeyMapping key = movementKey(c, binding);
            return key == null ? "" : key.getTranslatedKeyMessage().getString();
        }, () -> fallback.movementKeyName(binding));
    }

    @Override
    public boolean mouseCaptured() {
        return client(c -> c.mouseHandler == null ? null : c.mouseHandler.isMouseGrabbed(), fallback::mouseCaptured);
    }

    @Override
    public void setSprintKey(boolean down) {
        setMovementKey("sprint", down);
    }

    @Override
    public String perspective() {
        return client(c -> perspective(c.options.getCameraType()), fallback::perspective);
    }

    @Override
    public void setPerspective(String perspective) {
        client(c -> {
            for (CameraType type : CameraType.values()) {
                if (perspective(type).equals(perspective)) {
                    c.options.setCameraType(type);
                }
            }
            return Boolean.TRUE;
        }, () -> {
            fallback.setPerspective(perspective);
            return Boolean.TRUE;
        });
    }

    @Override
    public boolean smoothCamera() {
        return fallback.smoothCamera();
    }

    @Override
    public void setSmoothCamera(boolean on) {
        fallback.setSmoothCamera(on);
    }

    @Override
    public double[] cameraPose() {
        return camera.read(GameCamera::pose, fallback::cameraPose);
    }

    @Override
    public double mouseSensitivity() {
        return fallback.mouseSensitivity();
    }

    @Override
    public boolean invertX() {
        return fallback.invertX();
    }

    @Override
    public boolean invertY() {
        return fallback.invertY();
    }

    @Override
    public int fps() {
        return client(Minecraft::getFps, fallback::fps);
    }

    @Override
    public int guiScale() {
        return client(c -> c.getWindow().getGuiScale(), fallback::guiScale);
    }

    @Override
    public boolean paused() {
        return client(Minecraft::isPaused, fallback::paused);
    }

    @Override
    public boolean hudHidden() {
        return client(c -> {
            Gui gui = c.gui;
            if (gui == null) {
                return null;
            }
            Hud hud = hasHudField(gui) ? gui.hud : null;
            return hud != null ? hud.isHidden() : c.options.hideGui;
        }, fallback::hudHidden);
    }

    /** Whether this game's GUI has a {@code hud} field, found on the first GUI seen; null until then. */
    private volatile Boolean hudField;

    /**
     * Where the game keeps its HUD toggle: 26.2 on the {@code Hud} in the GUI's {@code hud} field
     * ({@code isHidden()}), 26.1 (whose GUI has no such field: a linkage error) as the options' {@code hideGui}.
     * A GUI whose field holds no {@code Hud} is read as the 26.1 form too, as the chat reads it.
     */
    private boolean hasHudField(Gui gui) {
        Boolean has = hudField;
        if (has == null) {
            try {
                Hud unused = gui.hud;
                has = Boolean.TRUE;
            } catch (LinkageError e) {
                has = Boolean.FALSE;
            }
            hudField = has;
        }
        return has;
    }

    @Override
    public boolean debugTextShown() {
        return client(c -> c.debugEntries == null ? null : c.debugEntries.isOverlayVisible(), fallback::debugTextShown);
    }
}
