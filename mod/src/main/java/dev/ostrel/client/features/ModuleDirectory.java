package dev.ostrel.client.features;

/** What the features file needs to know of the registered modules. */
public interface ModuleDirectory {
    boolean isModule(String id);

    boolean defaultOn(String id);

    ModuleDirectory NONE = new ModuleDirectory() {
        @Override
        public boolean isModule(String id) {
            return false;
        }

        @Override
        public boolean defaultOn(String id) {
            return false;
        }
    };
}
