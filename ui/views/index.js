// The component of each view, by view id; a view not listed shows an empty page.
export const VIEWS = {};
