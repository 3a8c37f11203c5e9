package org.apache.logging.log4j.core;

import java.io.Serializable;

public interface Layout<T extends Serializable> {}
