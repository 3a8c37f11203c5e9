import { describe, it, expect } from 'vitest';
import {
	CapeSheet,
	CAPE_ZONES,
	capeZones,
	zoneAt,
	blankImage,
	UNDO_LIMIT
} from '$lib/cape/sheet.js';
import { stripDataUrl, toDataUrl, base64Size, baseName } from '$lib/cape/images.js';

const RED = [255, 0, 0, 255];
const BLUE = [0, 0, 255, 255];

/** The cells of the sheet that are not fully transparent black, as "x,y". */
function painted(sheet) {
	const out = [];
	for (let y = 0; y < sheet.h; y++) {
		for (let x = 0; x < sheet.w; x++) {
			if (sheet.colorAt(x, y).some((v) => v !== 0)) out.push(`${x},${y}`);
		}
	}
	return out;
}

describe('zones', () => {
	it.each([
		[64, 'outer', { x: 1, y: 1, w: 10, h: 16 }],
		[128, 'outer', { x: 2, y: 2, w: 20, h: 32 }],
		[512, 'elytra', { x: 176, y: 0, w: 336, h: 256 }]
	])('width %i scales %s', (width, id, rect) => {
		const z = capeZones(width).find((z) => z.id === id);
		expect({ x: z.x, y: z.y, w: z.w, h: z.h }).toEqual(rect);
	});

	it('the 64-wide list is the table itself and zoneAt takes the first match', () => {
		expect(capeZones(64)).toBe(CAPE_ZONES);
		expect(zoneAt(CAPE_ZONES, 0, 0)).toBeNull();
		expect(zoneAt(CAPE_ZONES, 1, 0).id).toBe('top');
		expect(zoneAt(CAPE_ZONES, 10, 16).id).toBe('outer');
		expect(zoneAt(CAPE_ZONES, 11, 16).id).toBe('right');
		expect(zoneAt(CAPE_ZONES, 63, 31).id).toBe('elytra');
		expect(zoneAt(CAPE_ZONES, 5, 20)).toBeNull();
	});
});

describe('mirror', () => {
	it.each([
		['leftmost column of the back face', 64, 1, 5, ['1,5', '10,5']],
		['rightmost column of the lining', 64, 21, 1, ['12,1', '21,1']],
		['the middle pair of the back face', 64, 5, 16, ['5,16', '6,16']],
		['an edge strip', 64, 0, 5, ['0,5']],
		['the top strip', 64, 4, 0, ['4,0']],
		['the elytra area', 64, 30, 3, ['30,3']],
		['the back face of a 128-wide sheet', 128, 2, 2, ['2,2', '21,2']]
	])('%s', (_, width, x, y, cells) => {
		const s = new CapeSheet(width, width / 2);
		s.mirror = true;
		s.paint(x, y, RED);
		expect(painted(s)).toEqual(cells);
	});

	it('mirror off paints one pixel and answers no mirrored x', () => {
		const s = new CapeSheet();
		expect(s.mirrorOf(1, 5)).toBeNull();
		s.paint(1, 5, RED);
		expect(painted(s)).toEqual(['1,5']);
	});

	it.each([
		[false, ['3,3']],
		[true, ['3,3', '8,3']]
	])('a line with both ends equal (mirror %s)', (mirror, cells) => {
		const s = new CapeSheet();
		s.mirror = mirror;
		s.stroke(3, 3, 3, 3, RED);
		expect(painted(s)).toEqual(cells);
	});
});

describe('lines and rectangles', () => {
	it('a line touches each step once, from either end', () => {
		const a = new CapeSheet();
		a.stroke(0, 0, 4, 2, RED);
		const b = new CapeSheet();
		b.stroke(4, 2, 0, 0, RED);
		expect(painted(a)).toEqual(['0,0', '1,1', '2,1', '3,2', '4,2']);
		expect(painted(b).length).toBe(5);
	});

	it.each([
		[false, 8],
		[true, 9]
	])('a 3×3 rectangle (filled %s) paints %i cells, corners in any order', (filled, n) => {
		const s = new CapeSheet();
		s.rectangle(4, 4, 2, 2, RED, filled);
		expect(painted(s).length).toBe(n);
		expect(s.colorAt(3, 3)).toEqual(filled ? RED : [0, 0, 0, 0]);
	});

	it('writes outside the sheet are ignored', () => {
		const s = new CapeSheet();
		s.put(-1, 0, RED);
		s.put(64, 0, RED);
		s.stroke(-5, 31, 2, 31, RED);
		expect(painted(s)).toEqual(['0,31', '1,31', '2,31']);
	});
});

describe('flood fill', () => {
	/** A sheet with a closed red ring around (5..7, 5..7) and a diagonal gap test. */
	function ring() {
		const s = new CapeSheet();
		s.rectangle(4, 4, 8, 8, RED, false);
		return s;
	}

	it('stays inside a four-connected boundary', () => {
		const s = ring();
		s.fill(6, 6, BLUE);
		const blue = painted(s).filter((c) => {
			const [x, y] = c.split(',').map(Number);
			return s.colorAt(x, y)[2] === 255;
		});
		expect(blue.length).toBe(9);
		expect(s.colorAt(0, 0)).toEqual([0, 0, 0, 0]);
	});

	it('leaks through a diagonal gap only along edges, never corner to corner', () => {
		const s = new CapeSheet();
		// Two red pixels touching only at a corner cut nothing off.
		s.put(1, 0, RED);
		s.put(0, 1, RED);
		s.fillFrom(0, 0, BLUE);
		expect(s.colorAt(0, 0)).toEqual(BLUE);
		expect(s.colorAt(1, 1)).toEqual([0, 0, 0, 0]);
	});

	it('filling with the seed colour changes nothing and costs no undo entry', () => {
		const s = ring();
		const before = s.snapshot();
		s.fill(4, 4, RED);
		s.pushHistory(before);
		expect(s.undoDepth).toBe(0);
		expect(s.dirty).toBe(false);
	});

	it('transparent pixels with different colour bytes are different colours', () => {
		const s = new CapeSheet();
		s.put(5, 0, [255, 255, 255, 0]);
		s.fillFrom(0, 0, RED);
		expect(s.colorAt(5, 0)).toEqual([255, 255, 255, 0]);
		expect(s.colorAt(4, 0)).toEqual(RED);
		expect(s.colorAt(6, 0)).toEqual(RED);
	});

	it('in mirror mode the mirrored seed is filled too, and outside the sheet nothing', () => {
		const s = new CapeSheet();
		s.mirror = true;
		s.stroke(5, 1, 5, 16, RED);
		s.stroke(6, 1, 6, 16, RED);
		s.fill(1, 1, BLUE);
		expect(s.colorAt(1, 1)).toEqual(BLUE);
		expect(s.colorAt(10, 1)).toEqual(BLUE);
		const copy = s.snapshot();
		s.fill(-1, 3, BLUE);
		expect(s.sameAs(copy)).toBe(true);
	});
});

describe('shifting the sheet', () => {
	function columns() {
		const s = new CapeSheet();
		for (let x = 0; x < 64; x++) s.put(x, 0, [x, 0, 0, 255]);
		return s;
	}

	it.each([
		[true, [61, 62, 63, 0, 1]],
		[false, [null, null, null, 0, 1]]
	])('by 3 to the right (wrap %s)', (wrap, firstFive) => {
		const s = columns();
		s.offsetSheet(s.snapshot(), 3, 0, wrap);
		const got = [0, 1, 2, 3, 4].map((x) => (s.colorAt(x, 0)[3] ? s.colorAt(x, 0)[0] : null));
		expect(got).toEqual(firstFive);
	});

	it('negative shifts wrap to non-negative rows', () => {
		const s = columns();
		s.offsetSheet(s.snapshot(), 0, -1, true);
		expect(s.colorAt(10, 31)).toEqual([10, 0, 0, 255]);
		expect(s.colorAt(10, 0)).toEqual([0, 0, 0, 0]);
	});
});

describe('whole-sheet actions and selections', () => {
	it.each([
		['h', [63, 0]],
		['v', [0, 31]]
	])('flip %s moves the corner pixel and is one history entry', (axis, [x, y]) => {
		const s = new CapeSheet();
		s.put(0, 0, RED);
		s.flip(axis);
		expect(s.colorAt(x, y)).toEqual(RED);
		expect(s.colorAt(0, 0)).toEqual([0, 0, 0, 0]);
		expect(s.undoDepth).toBe(1);
	});

	it('extract pads outside with transparent pixels; blit skips alpha 0', () => {
		const s = new CapeSheet();
		s.put(63, 31, RED);
		const cut = s.extract({ x: 62, y: 30, w: 3, h: 3 });
		expect([...cut.data.slice((1 * 3 + 1) * 4, (1 * 3 + 1) * 4 + 4)]).toEqual(RED);
		expect(cut.data.filter((v) => v !== 0).length).toBe(2);
		s.put(1, 1, BLUE);
		s.blit(cut, 0, 0);
		expect(s.colorAt(1, 1)).toEqual(RED);
		s.put(0, 0, BLUE);
		s.blit(cut, 0, 0);
		expect(s.colorAt(0, 0)).toEqual(BLUE);
	});

	it('stamp needs a copy; stamp and erase are one entry each', () => {
		const s = new CapeSheet();
		s.stampClip(0, 0);
		expect(s.undoDepth).toBe(0);
		s.put(2, 2, RED);
		s.copy({ x: 2, y: 2, w: 1, h: 1 });
		expect(s.hasClip).toBe(true);
		s.stampClip(10, 10);
		expect(s.colorAt(10, 10)).toEqual(RED);
		s.eraseRect({ x: 9, y: 9, w: 3, h: 3 });
		expect(s.colorAt(10, 10)).toEqual([0, 0, 0, 0]);
		expect(s.undoDepth).toBe(2);
		s.clearAll();
		expect(painted(s)).toEqual([]);
		expect(s.undoDepth).toBe(3);
	});
});

describe('history', () => {
	function change(s, i) {
		const before = s.snapshot();
		s.put(i % 64, Math.floor(i / 64), RED);
		s.pushHistory(before);
	}

	it('after 51 changes only 50 can be undone', () => {
		const s = new CapeSheet();
		for (let i = 0; i < UNDO_LIMIT + 1; i++) change(s, i);
		expect(s.undoDepth).toBe(50);
		let n = 0;
		while (s.undo()) n++;
		expect(n).toBe(50);
		// The first change is no longer undoable.
		expect(s.colorAt(0, 0)).toEqual(RED);
		expect(s.colorAt(1, 0)).toEqual([0, 0, 0, 0]);
		expect(s.redoDepth).toBe(50);
	});

	it('undo and redo step both ways; a new change empties the redo stack', () => {
		const s = new CapeSheet();
		expect(s.undo()).toBe(false);
		expect(s.redo()).toBe(false);
		change(s, 0);
		change(s, 1);
		expect(s.undo()).toBe(true);
		expect(s.colorAt(1, 0)).toEqual([0, 0, 0, 0]);
		expect(s.redo()).toBe(true);
		expect(s.colorAt(1, 0)).toEqual(RED);
		s.undo();
		change(s, 5);
		expect(s.redoDepth).toBe(0);
		expect(s.redo()).toBe(false);
	});

	it('the byte cap drops the oldest entries but always keeps the newest', () => {
		// 4200×2100 snapshots are 35,280,000 bytes: two of them are over 64 MiB.
		const s = new CapeSheet(4200, 2100);
		change(s, 0);
		expect(s.undoDepth).toBe(1);
		change(s, 1);
		expect(s.undoDepth).toBe(1);
		s.undo();
		expect(s.colorAt(0, 0)).toEqual(RED);
		expect(s.colorAt(1, 0)).toEqual([0, 0, 0, 0]);
		// Copies of 35 MB each: a loaded machine needs seconds, far past the runner's default.
	}, 120000);

	it('undoing a change after a size change restores the size and reports it', () => {
		const s = new CapeSheet(128, 64);
		s.put(100, 50, RED);
		const sizes = [];
		s.onResize = (w, h) => sizes.push(`${w}×${h}`);
		const before = s.snapshot();
		s.adopt(blankImage(64, 32));
		s.pushHistory(before);
		expect(s.zones.find((z) => z.id === 'outer').w).toBe(10);
		expect(s.undo()).toBe(true);
		expect([s.w, s.h]).toEqual([128, 64]);
		expect(s.colorAt(100, 50)).toEqual(RED);
		expect(s.zones.find((z) => z.id === 'outer').w).toBe(20);
		expect(s.redo()).toBe(true);
		expect(sizes).toEqual(['64×32', '128×64', '64×32']);
	});

	it('only a change that reaches history sets dirty', () => {
		const s = new CapeSheet();
		s.adopt(blankImage(128, 64));
		expect(s.dirty).toBe(false);
		change(s, 0);
		expect(s.dirty).toBe(true);
		s.undo();
		expect(s.dirty).toBe(true);
	});
});

describe('image text helpers', () => {
	it.each([
		['data:image/png;base64,QUJD', 'QUJD'],
		['QUJD', 'QUJD'],
		['data:no-comma', 'data:no-comma'],
		['data:a,b,c', 'b,c']
	])('stripDataUrl(%s)', (input, out) => expect(stripDataUrl(input)).toBe(out));

	it.each([
		['QUJD', 'data:image/png;base64,QUJD'],
		['data:image/jpeg;base64,QUJD', 'data:image/jpeg;base64,QUJD']
	])('toDataUrl(%s)', (input, out) => expect(toDataUrl(input)).toBe(out));

	it.each([
		['QUJD', 3],
		['QUI=', 2],
		['QQ==', 1],
		['data:image/png;base64,QQ==', 1],
		['', 0]
	])('base64Size(%s) = %i', (input, n) => expect(base64Size(input)).toBe(n));

	it.each([
		['C:\\Users\\a\\Downloads\\cape (2).png', 'cape (2).png'],
		['/home/a/Downloads/cape.png', 'cape.png'],
		['cape.png', 'cape.png']
	])('baseName(%s)', (input, out) => expect(baseName(input)).toBe(out));
});
