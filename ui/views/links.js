// The outside pages the views open, and the rule that keeps Mods links on the Modrinth site.

export const WEBSITE_ORIGIN = 'https://ostrel.dev';
export const MODRINTH_HOST = 'modrinth.com';

/** The outside service that remembers the skins a player wore (what skin sync asks when allowed). */
export const HISTORY_SERVICE = 'crafty.gg';

/**
 * The link as the opener gets it, or null when it may not open: https on the Modrinth site's own
 * host, without credentials. The shell's opener allows exactly "https://modrinth.com/*", so
 * subdomains are refused here too, and the link is sent in its normal form (lower-case scheme
 * and host, no default port) so that the opener reads it as this check did.
 */
export function modrinthLink(url) {
	let u;
	try {
		u = new URL(String(url));
	} catch {
		return null;
	}
	if (u.protocol !== 'https:' || u.hostname !== MODRINTH_HOST) return null;
	if (u.username || u.password || u.port !== '') return null;
	return u.href;
}

/** The Modrinth page of a project by slug. */
export function modrinthPage(slug) {
	return `https://${MODRINTH_HOST}/mod/${encodeURIComponent(slug)}`;
}
