// Colour arithmetic of the cape editor: HSV and RGB, hex text and the recent-colour list.

const hex2 = (n) => Math.round(n).toString(16).toUpperCase().padStart(2, '0');

/** HSV (hue 0..360, saturation and value 0..1) to [r, g, b] bytes. */
export function hsvToRgb(hue, sat, val) {
	const c = val * sat;
	const x = c * (1 - Math.abs(((hue / 60) % 2) - 1));
	const m = val - c;
	let rgb;
	if (hue < 60) rgb = [c, x, 0];
	else if (hue < 120) rgb = [x, c, 0];
	else if (hue < 180) rgb = [0, c, x];
	else if (hue < 240) rgb = [0, x, c];
	else if (hue < 300) rgb = [x, 0, c];
	else rgb = [c, 0, x];
	return rgb.map((v) => Math.round((v + m) * 255));
}

/** [r, g, b] bytes to {hue, sat, val}. */
export function rgbToHsv(r, g, b) {
	const R = r / 255;
	const G = g / 255;
	const B = b / 255;
	const max = Math.max(R, G, B);
	const min = Math.min(R, G, B);
	const d = max - min;
	let hue = 0;
	if (d !== 0) {
		if (max === R) hue = 60 * ((((G - B) / d) + 6) % 6);
		else if (max === G) hue = 60 * ((B - R) / d + 2);
		else hue = 60 * ((R - G) / d + 4);
	}
	return { hue, sat: max === 0 ? 0 : d / max, val: max };
}

/** "#RRGGBB" of the first three bytes. */
export function hexOf(rgb) {
	return `#${hex2(rgb[0])}${hex2(rgb[1])}${hex2(rgb[2])}`;
}

/** "#RRGGBBAA" of four bytes. */
export function hex8Of(rgba) {
	return `${hexOf(rgba)}${hex2(rgba[3])}`;
}

/** The bytes of six hex digits (with or without "#", spaces around ignored, any case), or null. */
export function parseHex6(text) {
	const m = /^#?([0-9a-f]{6})$/i.exec(String(text ?? '').trim());
	if (!m) return null;
	const n = parseInt(m[1], 16);
	return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

/** The bytes of "#RRGGBBAA", or null. */
export function parseHex8(text) {
	const m = /^#([0-9a-f]{8})$/i.exec(String(text ?? '').trim());
	if (!m) return null;
	const n = parseInt(m[1], 16);
	return [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
}

export const RECENT_KEEP = 12;

/** The recent list with this colour in front, without duplicates, at most twelve long. */
export function withRecent(list, entry) {
	return [entry, ...list.filter((c) => c !== entry)].slice(0, RECENT_KEEP);
}
