// The Mods view's rules that do not depend on the page: which mods are active, which conflicts
// apply, the short download count, the sort that follows typing and the discovery paging.

export const SORTS = [
	{ id: 'downloads', label: 'Popular' },
	{ id: 'newest', label: 'New' },
	{ id: 'relevance', label: 'Best match' }
];

export const CATEGORIES = [
	{ id: 'Performance', label: 'Performance', category: 'optimization' },
	{ id: 'Utility', label: 'Utility', category: 'utility' },
	{ id: 'Adventure', label: 'Adventure', category: 'adventure' },
	{ id: 'Magic', label: 'Magic', category: 'magic' },
	{ id: 'Tech', label: 'Tech', category: 'technology' },
	{ id: 'World gen', label: 'World gen', category: 'worldgen' },
	{ id: 'Mobs', label: 'Mobs', category: 'mobs' },
	{ id: 'Minimap', label: 'Minimap', category: null, word: 'minimap' }
];

export const MINIMAP_SLUGS = new Set(['xaeros-minimap', 'xaeros-world-map', 'journeymap']);

export const DEBOUNCE_MS = 350;
export const DRAG_START_PX = 5;
const DISCOVERY_WANT = 12;
const DISCOVERY_PAGES = 4;

/** Whether a mod of the list is active under the settings' optional_mods. */
export function isActive(mod, optionalMods) {
	if (!mod) return false;
	if (mod.kind === 'required') return true;
	const v = optionalMods?.[mod.slug];
	return typeof v === 'boolean' ? v : mod.default_on === true;
}

/** The list's name for a slug, or the slug itself. */
export function nameOf(mods, slug) {
	return mods?.find((m) => m.slug === slug)?.name ?? slug;
}

/** The rules naming at least two active mods, in order, each with its active slugs. */
export function activeConflicts(rules, mods, optionalMods) {
	const active = (slug) => isActive(mods?.find((m) => m.slug === slug), optionalMods);
	return (rules ?? [])
		.map((rule) => ({ rule, active: (rule.mods ?? []).filter(active) }))
		.filter((c) => c.active.length >= 2);
}

/** For each slug, the other active mods its rules name, concatenated over the rules in order. */
export function clashesOf(slug, rules, mods, optionalMods) {
	const out = [];
	for (const rule of rules ?? []) {
		if (!(rule.mods ?? []).includes(slug)) continue;
		for (const other of rule.mods)
			if (other !== slug && isActive(mods?.find((m) => m.slug === other), optionalMods))
				out.push(other);
	}
	return out;
}

/** The optional mods "Keep {slug}" switches off: the rule's other active optional mods. */
export function keepSwitchesOff(keep, rule, mods, optionalMods) {
	return (rule.mods ?? []).filter((s) => {
		if (s === keep) return false;
		const m = mods?.find((x) => x.slug === s);
		return m && m.kind !== 'required' && isActive(m, optionalMods);
	});
}

/** 1,234,567 → "1.2M"; 34,500 → "35K"; 999,999 → "1000K"; below 1,000 the plain number. */
export function shortCount(n) {
	const v = Number(n) || 0;
	if (v >= 1_000_000) return `${(v / 1_000_000).toFixed(1)}M`;
	if (v >= 1_000) return `${Math.round(v / 1_000)}K`;
	return String(v);
}

/**
 * The sort after an input event: {sort, picked, wasNonEmpty}. A first non-empty query switches to
 * "Best match" unless the player picked a sort; an empty one falls back from it to "Popular" and
 * forgets the pick.
 */
export function sortAfterInput(query, state) {
	let { sort, picked } = state;
	const nonEmpty = query.trim() !== '';
	if (nonEmpty) {
		if (!state.wasNonEmpty && !picked) sort = 'relevance';
	} else {
		if (sort === 'relevance') sort = 'downloads';
		picked = false;
	}
	return { sort, picked, wasNonEmpty: nonEmpty };
}

/** The query sent for a query and a category id. */
export function sentQuery(query, categoryId) {
	const c = CATEGORIES.find((x) => x.id === categoryId);
	return c?.word ? `${query} ${c.word}`.trim() : query;
}

/** The category value sent for a category id, or null. */
export function sentCategory(categoryId) {
	return CATEGORIES.find((x) => x.id === categoryId)?.category ?? null;
}

/**
 * Fetches the pages of one search. fetchPage(offset) resolves {hits, total}. In discovery mode it
 * goes on until 12 hits not in `have` are gathered, four pages were fetched or the total is
 * reached; else it stops after one page. isStale() tells that a newer search began. Resolves
 * {hits, total, error, stale}.
 */
export async function collectPages({ offset, start, discovery, have, fetchPage, isStale }) {
	const hits = [...start];
	let total = 0;
	let pages = 0;
	let next = offset;
	let error = null;
	for (;;) {
		let page;
		try {
			page = await fetchPage(next);
		} catch (e) {
			if (isStale()) return { stale: true };
			error = e;
			break;
		}
		if (isStale()) return { stale: true };
		pages += 1;
		hits.push(...(Array.isArray(page?.hits) ? page.hits : []));
		total = Number(page?.total) || 0;
		next = hits.length;
		if (!discovery) break;
		const fresh = hits.filter((h) => !have.has(h.slug)).length;
		if (fresh >= DISCOVERY_WANT || pages >= DISCOVERY_PAGES || hits.length >= total) break;
		if (!page?.hits?.length) break;
	}
	return { hits, total, error, stale: false };
}

/** The toast after an add: "{title} added (+n mods it needs)" or "… — installing in the background". */
export function addedText(title, added) {
	const n = (Array.isArray(added) ? added.length : 1) - 1;
	if (n === 1) return `${title} added (+1 mod it needs)`;
	if (n > 1) return `${title} added (+${n} mods it needs)`;
	return `${title} added — installing in the background`;
}
