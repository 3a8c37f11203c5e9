import { describe, it, expect, beforeEach, afterEach } from 'vitest';
import { readStored, writeStored, removeStored, keys } from '$lib/storage.js';

function memoryStorage({ full = false, broken = false } = {}) {
	const map = new Map();
	return {
		map,
		getItem(k) {
			if (broken) throw new Error('denied');
			return map.has(k) ? map.get(k) : null;
		},
		setItem(k, v) {
			if (broken || full) throw new Error('QuotaExceededError');
			map.set(k, String(v));
		},
		removeItem(k) {
			if (broken) throw new Error('denied');
			map.delete(k);
		}
	};
}

let saved;
beforeEach(() => {
	saved = Object.getOwnPropertyDescriptor(globalThis, 'localStorage');
});
afterEach(() => {
	if (saved) Object.defineProperty(globalThis, 'localStorage', saved);
	else delete globalThis.localStorage;
});
const useStorage = (s) =>
	Object.defineProperty(globalThis, 'localStorage', { value: s, configurable: true, writable: true });

describe('local-storage helpers', () => {
	it('names the three keys', () => {
		expect(keys).toEqual({
			capePalette: 'ostrel.cape.palette',
			capeDraft: 'ostrel.cape.draft',
			skinHistoryAsked: 'ostrel.skins.historyAsked'
		});
	});

	it('round-trips JSON values', () => {
		useStorage(memoryStorage());
		expect(writeStored(keys.capeDraft, { w: 64, h: 32, png: 'data:', at: 1 })).toBe(true);
		expect(readStored(keys.capeDraft)).toEqual({ w: 64, h: 32, png: 'data:', at: 1 });
		removeStored(keys.capeDraft);
		expect(readStored(keys.capeDraft)).toBeNull();
	});

	it("moves a value found only under the former product's key", () => {
		const s = memoryStorage();
		s.map.set('brunde.cape.palette', '["#ff0000","#00ff00"]');
		useStorage(s);
		expect(readStored(keys.capePalette)).toEqual(['#ff0000', '#00ff00']);
		expect(s.map.get('ostrel.cape.palette')).toBe('["#ff0000","#00ff00"]');
		expect(s.map.has('brunde.cape.palette')).toBe(false);
	});

	it('prefers the current key and leaves the former one alone', () => {
		const s = memoryStorage();
		s.map.set('ostrel.skins.historyAsked', 'true');
		s.map.set('brunde.skins.historyAsked', 'false');
		useStorage(s);
		expect(readStored(keys.skinHistoryAsked)).toBe(true);
		expect(s.map.get('brunde.skins.historyAsked')).toBe('false');
	});

	it('reads text that does not parse as absent', () => {
		const s = memoryStorage();
		s.map.set('ostrel.cape.draft', '{not json');
		s.map.set('brunde.cape.palette', 'nope');
		useStorage(s);
		expect(readStored(keys.capeDraft)).toBeNull();
		expect(readStored(keys.capePalette)).toBeNull();
	});

	it('a full storage answers false on write; a broken one never throws', () => {
		useStorage(memoryStorage({ full: true }));
		expect(writeStored(keys.capeDraft, { w: 64 })).toBe(false);
		useStorage(memoryStorage({ broken: true }));
		expect(readStored(keys.capeDraft)).toBeNull();
		expect(writeStored(keys.capeDraft, 1)).toBe(false);
		expect(() => removeStored(keys.capeDraft)).not.toThrow();
		useStorage(undefined);
		expect(readStored(keys.capeDraft)).toBeNull();
		expect(writeStored(keys.capeDraft, 1)).toBe(false);
	});

	it('keeps the former key when the current one cannot be written', () => {
		const s = memoryStorage({ full: true });
		s.map.set('brunde.cape.palette', '["#123456"]');
		useStorage(s);
		expect(readStored(keys.capePalette)).toEqual(['#123456']);
		expect(s.map.has('brunde.cape.palette')).toBe(true);
	});
});
