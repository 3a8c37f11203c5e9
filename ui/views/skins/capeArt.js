// Canvas work of the Skins view: the 64×32 cape template and gallery thumbnails.
import { CAPE_ZONES } from '$lib/cape/sheet.js';
import { loadImage } from '$lib/cape/images.js';

const TEMPLATE_COLORS = {
	outer: '#3a3a3a',
	lining: '#262626',
	left: '#4a4a4a',
	right: '#4a4a4a',
	top: '#565656',
	bottom: '#565656'
};
const TEMPLATE_BORDER = '#6e6e6e';

/** The template as a PNG data URL: every zone but the elytra area blocked out. */
export function drawTemplate() {
	const c = document.createElement('canvas');
	c.width = 64;
	c.height = 32;
	const g = c.getContext('2d');
	if (!g) throw new Error("The template couldn't be drawn.");
	g.imageSmoothingEnabled = false;
	for (const z of CAPE_ZONES) {
		if (z.unused) continue;
		g.fillStyle = TEMPLATE_COLORS[z.id];
		g.fillRect(z.x, z.y, z.w, z.h);
	}
	g.fillStyle = TEMPLATE_BORDER;
	for (const id of ['outer', 'lining']) {
		const z = CAPE_ZONES.find((z) => z.id === id);
		g.fillRect(z.x, z.y, z.w, 1);
		g.fillRect(z.x, z.y + z.h - 1, z.w, 1);
		g.fillRect(z.x, z.y, 1, z.h);
		g.fillRect(z.x + z.w - 1, z.y, 1, z.h);
	}
	const url = c.toDataURL('image/png');
	if (!url.startsWith('data:image/png')) throw new Error("The template couldn't be drawn.");
	return url;
}

/** The back face of a cape sheet at six times its size (60×96) as a PNG data URL. */
export async function capeThumb(src) {
	const img = await loadImage(src);
	const f = img.naturalWidth / 64;
	const c = document.createElement('canvas');
	c.width = 60;
	c.height = 96;
	const g = c.getContext('2d');
	g.imageSmoothingEnabled = false;
	g.drawImage(img, f, f, 10 * f, 16 * f, 0, 0, 60, 96);
	return c.toDataURL('image/png');
}
