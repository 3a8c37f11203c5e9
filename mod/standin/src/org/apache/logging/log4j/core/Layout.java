package org.apache.logging.log4j.core;

import java.io.Serializable;

/** A line layout; the stand-in has none. */
public interface Layout<T extends Serializable> {}
