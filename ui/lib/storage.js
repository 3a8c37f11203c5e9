// JSON values in the web view's local storage, with a fallback to the keys of the
// former product name. Storage trouble never reaches the caller.

export const keys = {
	capePalette: 'ostrel.cape.palette',
	capeDraft: 'ostrel.cape.draft',
	skinHistoryAsked: 'ostrel.skins.historyAsked'
};

const PREFIX = 'ostrel.';
const FORMER_PREFIX = 'brunde.';

function store() {
	try {
		return globalThis.localStorage ?? null;
	} catch {
		return null;
	}
}

/** The parsed value under key, or null. */
export function readStored(key) {
	const s = store();
	if (!s) return null;
	let text;
	try {
		text = s.getItem(key);
		if (text === null && key.startsWith(PREFIX)) {
			const former = FORMER_PREFIX + key.slice(PREFIX.length);
			const old = s.getItem(former);
			if (old !== null) {
				text = old;
				try {
					s.setItem(key, old);
					s.removeItem(former);
				} catch {
					// Keep the former key when the new one cannot be written.
				}
			}
		}
	} catch {
		return null;
	}
	if (text === null || text === undefined) return null;
	try {
		return JSON.parse(text);
	} catch {
		return null;
	}
}

/** Stores value as JSON under key; answers whether it was stored. */
export function writeStored(key, value) {
	const s = store();
	if (!s) return false;
	try {
		const text = JSON.stringify(value);
		if (text === undefined) return false;
		s.setItem(key, text);
		return true;
	} catch {
		return false;
	}
}

/** Removes key; failures are ignored. */
export function removeStored(key) {
	try {
		store()?.removeItem(key);
	} catch {
		// nothing to do
	}
}
