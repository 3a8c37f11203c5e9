package org.spongepowered.asm.mixin.injection.callback;

/** The stand-in's callback of an injection into a method with a result; setting the result cancels. */
public class CallbackInfoReturnable<R> extends CallbackInfo {
    private R returnValue;

    public CallbackInfoReturnable(String name, boolean cancellable) {
        super(name, cancellable);
    }

    private CallbackInfoReturnable(String name, boolean cancellable, R returnValue) {
        super(name, cancellable);
        this.returnValue = returnValue;
    }

    public void setReturnValue(R returnValue) {
        cancel();
        this.returnValue = returnValue;
    }

    public R getReturnValue() {
        return returnValue;
    }
}
