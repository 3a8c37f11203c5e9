package net.irisshaders.iris.api.v0;

/** The shader mod's public API as far as the mod asks it: a test says whether the shadow pass renders. */
public final class IrisApi {
    private static final IrisApi INSTANCE = new IrisApi();
    public static volatile boolean renderingShadowPass;

    public static IrisApi getInstance() {
        return INSTANCE;
    }

    public boolean isRenderingShadowPass() {
        return renderingShadowPass;
    }
}
