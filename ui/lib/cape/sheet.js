// The page's model of a cape texture: an RGBA sheet twice as wide as tall, its zones, the
// drawing operations of the cape editor and a bounded undo and redo history.

/** The regions of a 64-wide sheet; the elytra area is never sampled by our cape. */
export const CAPE_ZONES = Object.freeze([
	{ id: 'top', label: 'Top', x: 1, y: 0, w: 10, h: 1, hint: 'The 1 px edge at the collar.' },
	{ id: 'bottom', label: 'Bottom', x: 11, y: 0, w: 10, h: 1, hint: 'The 1 px edge at the hem.' },
	{ id: 'left', label: 'Left edge', x: 0, y: 1, w: 1, h: 16, hint: 'Side strip, seen from the left.' },
	{
		id: 'outer',
		label: 'Back',
		x: 1,
		y: 1,
		w: 10,
		h: 16,
		hint: 'The face everyone sees. This is the design.'
	},
	{ id: 'right', label: 'Right edge', x: 11, y: 1, w: 1, h: 16, hint: 'Side strip, seen from the right.' },
	{
		id: 'lining',
		label: 'Lining',
		x: 12,
		y: 1,
		w: 10,
		h: 16,
		hint: 'The inside, drawn mirrored — visible when the cape lifts.'
	},
	{
		id: 'elytra',
		label: 'Elytra area',
		x: 22,
		y: 0,
		w: 42,
		h: 32,
		hint: 'Vanilla elytra region — Ostrel’s cape never samples it.',
		unused: true
	}
]);

/** The zones inside which mirror mode paints symmetrically. */
export const MIRROR_ZONES = Object.freeze(['outer', 'lining']);

/** Sheet widths; the height is always half the width. */
export const CAPE_SIZES = Object.freeze([64, 128, 256, 512]);

export const UNDO_LIMIT = 50;
export const UNDO_BYTES = 67108864;

/** The zone table scaled for a sheet of width W. */
export function capeZones(width) {
	if (width === 64) return CAPE_ZONES;
	const f = width / 64;
	return CAPE_ZONES.map((z) => ({ ...z, x: z.x * f, y: z.y * f, w: z.w * f, h: z.h * f }));
}

/** The first zone holding the point, or null. */
export function zoneAt(zones, px, py) {
	for (const z of zones) {
		if (px >= z.x && px < z.x + z.w && py >= z.y && py < z.y + z.h) return z;
	}
	return null;
}

/** A transparent pixel buffer shaped like ImageData. */
export function blankImage(w, h) {
	return { width: w, height: h, data: new Uint8ClampedArray(w * h * 4) };
}

const TRANSPARENT = [0, 0, 0, 0];

export class CapeSheet {
	constructor(w = 64, h = 32) {
		this.image = blankImage(w, h);
		this.mirror = false;
		this.dirty = false;
		this.onResize = null;
		this.undoStack = [];
		this.redoStack = [];
		this.clipBuf = null;
		this.zoneCache = { width: w, zones: capeZones(w) };
	}

	get w() {
		return this.image.width;
	}
	get h() {
		return this.image.height;
	}
	get pix() {
		return this.image.data;
	}
	get zones() {
		if (this.zoneCache.width !== this.w) this.zoneCache = { width: this.w, zones: capeZones(this.w) };
		return this.zoneCache.zones;
	}
	get undoDepth() {
		return this.undoStack.length;
	}
	get redoDepth() {
		return this.redoStack.length;
	}
	get hasClip() {
		return this.clipBuf !== null;
	}

	at(x, y) {
		return (y * this.w + x) * 4;
	}

	// ---- history ----

	snapshot() {
		return { w: this.w, h: this.h, data: this.pix.slice() };
	}

	sameAs(s) {
		if (s.w !== this.w || s.h !== this.h) return false;
		const a = this.pix;
		const b = s.data;
		for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
		return true;
	}

	/** Records a snapshot taken before a change; a change that changed nothing costs nothing. */
	pushHistory(s) {
		if (this.sameAs(s)) return;
		this.dirty = true;
		this.undoStack.push(s);
		let bytes = 0;
		for (const e of this.undoStack) bytes += e.data.length;
		while (
			this.undoStack.length > UNDO_LIMIT ||
			(this.undoStack.length > 1 && bytes > UNDO_BYTES)
		) {
			bytes -= this.undoStack.shift().data.length;
		}
		this.redoStack = [];
	}

	restore(s) {
		if (s.w !== this.w || s.h !== this.h) {
			this.image = { width: s.w, height: s.h, data: new Uint8ClampedArray(s.data) };
			this.onResize?.(s.w, s.h);
		} else {
			this.pix.set(s.data);
		}
	}

	undo() {
		const s = this.undoStack.pop();
		if (!s) return false;
		this.redoStack.push(this.snapshot());
		this.restore(s);
		return true;
	}

	redo() {
		const s = this.redoStack.pop();
		if (!s) return false;
		this.undoStack.push(this.snapshot());
		this.restore(s);
		return true;
	}

	/** Makes a pixel buffer ({width, height, data}) the sheet, whatever its size. */
	adopt(image) {
		this.image = {
			width: image.width,
			height: image.height,
			data: new Uint8ClampedArray(image.data)
		};
		this.onResize?.(image.width, image.height);
	}

	// ---- pixels ----

	inside(x, y) {
		return x >= 0 && x < this.w && y >= 0 && y < this.h;
	}

	colorAt(x, y) {
		const i = this.at(x, y);
		const p = this.pix;
		return [p[i], p[i + 1], p[i + 2], p[i + 3]];
	}

	put(x, y, rgba) {
		if (!this.inside(x, y)) return;
		const i = this.at(x, y);
		const p = this.pix;
		p[i] = rgba[0];
		p[i + 1] = rgba[1];
		p[i + 2] = rgba[2];
		p[i + 3] = rgba[3];
	}

	/** The mirrored x of a point inside a mirror zone, or null. */
	mirrorOf(x, y) {
		if (!this.mirror) return null;
		for (const z of this.zones) {
			if (!MIRROR_ZONES.includes(z.id)) continue;
			if (x >= z.x && x < z.x + z.w && y >= z.y && y < z.y + z.h) {
				const m = z.x + z.w - 1 - (x - z.x);
				return m === x ? null : m;
			}
		}
		return null;
	}

	paint(x, y, rgba) {
		this.put(x, y, rgba);
		const m = this.mirrorOf(x, y);
		if (m !== null) this.put(m, y, rgba);
	}

	stroke(x0, y0, x1, y1, rgba) {
		const dx = Math.abs(x1 - x0);
		const dy = -Math.abs(y1 - y0);
		const sx = x0 < x1 ? 1 : -1;
		const sy = y0 < y1 ? 1 : -1;
		let err = dx + dy;
		let x = x0;
		let y = y0;
		for (;;) {
			this.paint(x, y, rgba);
			if (x === x1 && y === y1) break;
			const e2 = 2 * err;
			if (e2 >= dy) {
				err += dy;
				x += sx;
			}
			if (e2 <= dx) {
				err += dx;
				y += sy;
			}
		}
	}

	rectangle(x0, y0, x1, y1, rgba, filled) {
		const ax = Math.min(x0, x1);
		const bx = Math.max(x0, x1);
		const ay = Math.min(y0, y1);
		const by = Math.max(y0, y1);
		for (let y = ay; y <= by; y++) {
			for (let x = ax; x <= bx; x++) {
				if (filled || y === ay || y === by || x === ax || x === bx) this.paint(x, y, rgba);
			}
		}
	}

	/** Flood fill at the point and, in mirror mode, at its mirrored point. */
	fill(x, y, rgba) {
		this.fillFrom(x, y, rgba);
		const m = this.mirrorOf(x, y);
		if (m !== null) this.fillFrom(m, y, rgba);
	}

	/** Four-connected flood fill with an exact colour match, without recursion. */
	fillFrom(x, y, rgba) {
		if (!this.inside(x, y)) return;
		const p = this.pix;
		const w = this.w;
		const h = this.h;
		const s = this.at(x, y);
		const seed = [p[s], p[s + 1], p[s + 2], p[s + 3]];
		if (seed[0] === rgba[0] && seed[1] === rgba[1] && seed[2] === rgba[2] && seed[3] === rgba[3]) {
			return;
		}
		const visited = new Uint8Array(w * h);
		const stack = [y * w + x];
		while (stack.length > 0) {
			const n = stack.pop();
			if (visited[n]) continue;
			visited[n] = 1;
			const i = n * 4;
			if (p[i] !== seed[0] || p[i + 1] !== seed[1] || p[i + 2] !== seed[2] || p[i + 3] !== seed[3]) {
				continue;
			}
			p[i] = rgba[0];
			p[i + 1] = rgba[1];
			p[i + 2] = rgba[2];
			p[i + 3] = rgba[3];
			const cx = n % w;
			const cy = (n - cx) / w;
			if (cx > 0) stack.push(n - 1);
			if (cx < w - 1) stack.push(n + 1);
			if (cy > 0) stack.push(n - w);
			if (cy < h - 1) stack.push(n + w);
		}
	}

	/** Rebuilds the sheet as the base shifted by (dx, dy), wrapping or leaving holes. */
	offsetSheet(base, dx, dy, wrap) {
		const w = this.w;
		const h = this.h;
		const p = this.pix;
		p.fill(0);
		for (let y = 0; y < h; y++) {
			for (let x = 0; x < w; x++) {
				let sx = x - dx;
				let sy = y - dy;
				if (wrap) {
					sx = ((sx % w) + w) % w;
					sy = ((sy % h) + h) % h;
				} else if (sx < 0 || sx >= w || sy < 0 || sy >= h) {
					continue;
				}
				const si = (sy * base.w + sx) * 4;
				const di = (y * w + x) * 4;
				p[di] = base.data[si];
				p[di + 1] = base.data[si + 1];
				p[di + 2] = base.data[si + 2];
				p[di + 3] = base.data[si + 3];
			}
		}
	}

	flip(axis) {
		const before = this.snapshot();
		const w = this.w;
		const h = this.h;
		const p = this.pix;
		for (let y = 0; y < h; y++) {
			for (let x = 0; x < w; x++) {
				const sx = axis === 'h' ? w - 1 - x : x;
				const sy = axis === 'v' ? h - 1 - y : y;
				const si = (sy * w + sx) * 4;
				const di = (y * w + x) * 4;
				for (let k = 0; k < 4; k++) p[di + k] = before.data[si + k];
			}
		}
		this.pushHistory(before);
	}

	clearAll() {
		const before = this.snapshot();
		this.pix.fill(0);
		this.pushHistory(before);
	}

	/** A copy of a rectangle; whatever lies outside the sheet comes back transparent. */
	extract(r) {
		const out = { w: r.w, h: r.h, data: new Uint8ClampedArray(r.w * r.h * 4) };
		for (let y = 0; y < r.h; y++) {
			for (let x = 0; x < r.w; x++) {
				const sx = r.x + x;
				const sy = r.y + y;
				if (!this.inside(sx, sy)) continue;
				const si = this.at(sx, sy);
				const di = (y * r.w + x) * 4;
				for (let k = 0; k < 4; k++) out.data[di + k] = this.pix[si + k];
			}
		}
		return out;
	}

	copy(r) {
		this.clipBuf = this.extract(r);
	}

	/** Draws pixels with their corner at (x, y); fully transparent ones leave what is under them. */
	blit(px, x, y) {
		for (let j = 0; j < px.h; j++) {
			for (let i = 0; i < px.w; i++) {
				const si = (j * px.w + i) * 4;
				if (px.data[si + 3] === 0) continue;
				this.put(x + i, y + j, [px.data[si], px.data[si + 1], px.data[si + 2], px.data[si + 3]]);
			}
		}
	}

	stampClip(x, y) {
		if (!this.clipBuf) return;
		const before = this.snapshot();
		this.blit(this.clipBuf, x, y);
		this.pushHistory(before);
	}

	eraseRect(r) {
		const before = this.snapshot();
		for (let y = r.y; y < r.y + r.h; y++) {
			for (let x = r.x; x < r.x + r.w; x++) this.put(x, y, TRANSPARENT);
		}
		this.pushHistory(before);
	}
}
