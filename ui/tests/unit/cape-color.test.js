import { describe, it, expect } from 'vitest';
import {
	hsvToRgb,
	rgbToHsv,
	hexOf,
	hex8Of,
	parseHex6,
	parseHex8,
	withRecent
} from '$lib/cape/color.js';

describe('colour conversions', () => {
	it.each([
		[0, 0, 0.92, [235, 235, 235]],
		[0, 1, 1, [255, 0, 0]],
		[120, 1, 1, [0, 255, 0]],
		[240, 1, 0.5, [0, 0, 128]],
		[300, 0.5, 1, [255, 128, 255]],
		[359, 1, 1, [255, 0, 4]]
	])('hsv(%s, %s, %s) is %j and reads back the same', (h, s, v, rgb) => {
		expect(hsvToRgb(h, s, v)).toEqual(rgb);
		const back = rgbToHsv(...rgb);
		expect(hsvToRgb(back.hue, back.sat, back.val)).toEqual(rgb);
	});

	it('grey has hue 0 and black saturation 0', () => {
		expect(rgbToHsv(128, 128, 128)).toEqual({ hue: 0, sat: 0, val: 128 / 255 });
		expect(rgbToHsv(0, 0, 0)).toEqual({ hue: 0, sat: 0, val: 0 });
	});
});

describe('hex text', () => {
	it.each([
		['#eBeBeB', [235, 235, 235]],
		['  00ff10 ', [0, 255, 16]],
		['#fff', null],
		['#12345g', null],
		['#11223344', null]
	])('parseHex6(%j)', (text, rgb) => expect(parseHex6(text)).toEqual(rgb));

	it('forms upper-case six and eight digit text and reads the eight back', () => {
		expect(hexOf([235, 10, 0])).toBe('#EB0A00');
		expect(hex8Of([235, 10, 0, 128])).toBe('#EB0A0080');
		expect(parseHex8('#EB0A0080')).toEqual([235, 10, 0, 128]);
		expect(parseHex8('#EB0A00')).toBeNull();
	});

	it('the recent list moves a colour to the front and keeps twelve', () => {
		const list = Array.from({ length: 12 }, (_, i) => `#0000${String(i).padStart(2, '0')}FF`);
		const again = withRecent(list, list[5]);
		expect(again[0]).toBe(list[5]);
		expect(again.length).toBe(12);
		expect(new Set(again).size).toBe(12);
		const added = withRecent(list, '#FFFFFFFF');
		expect(added[0]).toBe('#FFFFFFFF');
		expect(added).not.toContain(list[11]);
	});
});
