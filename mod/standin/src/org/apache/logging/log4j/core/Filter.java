package org.apache.logging.log4j.core;

/** A filter of lines; the stand-in has none. */
public interface Filter {}
