// The Play view's sentences composed from back-end answers.

const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;

/** The clause after "Ostrel found your Minecraft settings" naming the other clients found. */
export function clientsClause(clients) {
	if (!Array.isArray(clients) || clients.length === 0) return '';
	return ` — the ones ${clients.join(' and ')} use${clients.length === 1 ? 's' : ''} too`;
}

/** Summary items of import_settings' answer, in the toast's order. */
export function settingsItems(r) {
	const items = [];
	if (r?.options === true) items.push('controls & video');
	if (r?.packs > 0) items.push(plural(r.packs, 'resource pack'));
	if (r?.worlds > 0) items.push(plural(r.worlds, 'world'));
	if (r?.servers === true) items.push('your servers');
	return items;
}

/** The summary item of one layout import. */
export function layoutItem(r) {
	const k = Array.isArray(r?.written) ? r.written.length : 0;
	return `${plural(k, 'HUD widget')} from ${r?.label}`;
}

/** "Brought along {items}.{tail}" */
export function broughtAlong(items, unmapped) {
	let tail = '';
	if (unmapped.length > 0) {
		tail = ` No Ostrel equivalent for ${unmapped.slice(0, 3).join(', ')}`;
		if (unmapped.length > 3) tail += ` +${unmapped.length - 3} more`;
		tail += '.';
	}
	return `Brought along ${items.join(', ')}.${tail}`;
}

/** The bar's fill in percent, or null for the sweep. */
export function progressPercent(p) {
	if (!p) return null;
	const tb = Number(p.total_bytes) || 0;
	const tf = Number(p.total_files) || 0;
	if (tb > 0) return Math.min(100, ((Number(p.done_bytes) || 0) / tb) * 100);
	if (tf > 0) return Math.min(100, ((Number(p.done_files) || 0) / tf) * 100);
	return null;
}

export const STEPS = ['java', 'client', 'libraries', 'assets', 'fabric', 'mods'];
