package net.minecraft.client.renderer.rendertype;

/** The stand-in's render type: the name of the game's type and the texture it draws with. */
public abstract class RenderType {
    private final String name;
    private final String texture;

    private RenderType() {
        this("", "");
    }

    RenderType(String name, String texture) {
        this.name = name;
        this.texture = texture;
    }

    @Override
    public String toString() {
        return name + "(" + texture + ")";
    }
}
