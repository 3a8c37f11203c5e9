package org.objectweb.asm.tree;

public class ClassNode {
    public String name;
}
