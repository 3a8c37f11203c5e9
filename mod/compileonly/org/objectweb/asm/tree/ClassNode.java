package org.objectweb.asm.tree;

public class ClassNode {
    private ClassNode() {}

    public String name;
}
