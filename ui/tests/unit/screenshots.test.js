import { describe, it, expect } from 'vitest';
import { formatWhen } from '$lib/formatWhen.js';
import {
	compareVersions,
	dropList,
	toggleSelection,
	placeSaved,
	stepIndex,
	cropRect,
	settleCrop,
	hasEdit,
	textScale
} from '../../views/screenshots/shots.js';

const shot = (name, modified, drop_id = '26.1') => ({ path: `/s/${drop_id}/${name}`, name, drop_id, size: 1, modified });

describe('formatWhen', () => {
	const DAY = 86400;
	// 2026-03-10 00:00:30 UTC: just after midnight, so the day before is only 31 s away.
	const now = (20522 * DAY + 30) * 1000;
	it('names today and yesterday by UTC days, not by the local clock', () => {
		expect(formatWhen(20522 * DAY + 5, { unit: 's', relativeDays: true }, now)).toMatch(/^Today /);
		expect(formatWhen(20522 * DAY - 1, { unit: 's', relativeDays: true }, now)).toMatch(/^Yesterday /);
		expect(formatWhen(20520 * DAY, { unit: 's', relativeDays: true }, now)).not.toMatch(/^(Today|Yesterday)/);
	});
	it('gives nothing for what is not a time', () => {
		for (const v of [NaN, Infinity, '123', null, undefined, 1e20]) expect(formatWhen(v, { unit: 's' }, now)).toBe('');
	});
	it('takes milliseconds unless told seconds', () => {
		expect(formatWhen(20522 * DAY * 1000, {}, now)).toBe(formatWhen(20522 * DAY, { unit: 's' }, now));
	});
});

describe('drop tabs', () => {
	it('order versions by their numbers, newest first', () => {
		const list = ['26.9', '26.10', '26.1.2', '26.2', '26.1', '26.10'].map((d, i) => shot(`${i}.png`, i, d));
		expect(dropList(list)).toEqual(['26.10', '26.9', '26.2', '26.1.2', '26.1']);
		expect(compareVersions('26.1', '26.1.1')).toBe(-1);
	});
});

describe('selection', () => {
	const shots = [0, 1, 2, 3, 4, 5].map((i) => shot(`${i}.png`, 100 - i));
	it('toggles one entry, or with Shift a range to the clicked entry’s opposite', () => {
		let sel = toggleSelection({}, shots, 1, -1, false);
		expect(Object.keys(sel)).toEqual(['/s/26.1/1.png']);
		sel = toggleSelection(sel, shots, 4, 1, true);
		expect(Object.keys(sel).length).toBe(4);
		// Shift on a selected entry clears the range back to the remembered one.
		sel = toggleSelection(sel, shots, 2, 4, true);
		expect(Object.keys(sel)).toEqual(['/s/26.1/1.png']);
	});
	it('toggles only the clicked tile when no index is remembered', () => {
		expect(Object.keys(toggleSelection({}, shots, 3, -1, true))).toEqual(['/s/26.1/3.png']);
	});
});

describe('viewer rules', () => {
	it('wraps at both ends', () => {
		expect(stepIndex(4, 1, 5)).toBe(0);
		expect(stepIndex(0, -1, 5)).toBe(4);
	});
	it('puts a saved copy at its place by date and follows the open entry', () => {
		const shots = [shot('b.png', 50), shot('a.png', 40)];
		const { list, open } = placeSaved(shots, shot('b-edit.png', 60), '/s/26.1/b.png');
		expect(list.map((s) => s.name)).toEqual(['b-edit.png', 'b.png', 'a.png']);
		expect(open).toBe(1);
	});
	it('keeps no crop under 12 pixels a side, and counts a caption only once placed', () => {
		expect(settleCrop(cropRect({ x: 10, y: 10 }, { x: 21, y: 40 }))).toBe(null);
		expect(settleCrop(cropRect({ x: 30, y: 40 }, { x: 10, y: 10 }))).toEqual({ x: 10, y: 10, w: 20, h: 30 });
		expect(hasEdit({ crop: null, caption: '   ', textPos: { x: 1, y: 1 } })).toBe(false);
		expect(hasEdit({ crop: null, caption: 'hi', textPos: null })).toBe(false);
		expect(hasEdit({ crop: null, caption: 'hi', textPos: { x: 1, y: 1 } })).toBe(true);
		expect(textScale('nope')).toBe(0.055);
	});
});
