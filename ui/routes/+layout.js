// The page is built entirely in the web view: no server rendering, one fallback page.
export const ssr = false;
export const prerender = false;
export const trailingSlash = 'never';
