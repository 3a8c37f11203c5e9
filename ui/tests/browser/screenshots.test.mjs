// The Screenshots view on the real back end: files laid into the launcher's data folder, the
// paged grid and its previews, Shift selection and delete, and the editor's saved copy.
import assert from 'node:assert/strict';
import { deflateSync } from 'node:zlib';
import { mkdir, writeFile, utimes, readFile, readdir } from 'node:fs/promises';
import path from 'node:path';
import { RESULTS_DIR } from './harness.mjs';

/** A PNG of one colour. */
function solidPng(w, h, [r, g, b]) {
	const raw = Buffer.alloc((w * 4 + 1) * h);
	for (let y = 0; y < h; y++) {
		for (let x = 0; x < w; x++) {
			const i = y * (w * 4 + 1) + 1 + x * 4;
			raw[i] = r;
			raw[i + 1] = g;
			raw[i + 2] = b;
			raw[i + 3] = 255;
		}
	}
	const table = Array.from({ length: 256 }, (_, n) => {
		let c = n;
		for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
		return c >>> 0;
	});
	const crc = (buf) => {
		let c = 0xffffffff;
		for (const v of buf) c = table[(c ^ v) & 0xff] ^ (c >>> 8);
		return (c ^ 0xffffffff) >>> 0;
	};
	const chunk = (type, data) => {
		const len = Buffer.alloc(4);
		len.writeUInt32BE(data.length);
		const body = Buffer.concat([Buffer.from(type), data]);
		const sum = Buffer.alloc(4);
		sum.writeUInt32BE(crc(body));
		return Buffer.concat([len, body, sum]);
	};
	const ihdr = Buffer.alloc(13);
	ihdr.writeUInt32BE(w, 0);
	ihdr.writeUInt32BE(h, 4);
	ihdr[8] = 8;
	ihdr[9] = 6;
	return Buffer.concat([
		Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
		chunk('IHDR', ihdr),
		chunk('IDAT', deflateSync(raw)),
		chunk('IEND', Buffer.alloc(0))
	]);
}

async function layShots(t, drop, names, png, newest) {
	const dir = path.join(t.server.dataDir, 'instances', drop, 'screenshots');
	await mkdir(dir, { recursive: true });
	for (let i = 0; i < names.length; i++) {
		const file = path.join(dir, names[i]);
		await writeFile(file, png);
		const when = newest - i * 60;
		await utimes(file, when, when);
	}
	return dir;
}

async function openView(t) {
	const page = await t.open('/');
	await t.booted();
	await page.locator('.tab-btn[data-tab-id="screenshots"]').click();
	return page;
}

const tiles = (page) => page.locator('.shot-tile[data-path]');

export default [
	{
		name: 'the grid pages by 60, fetches previews near the viewport, selects a Shift range and deletes it',
		needs: 'real',
		async run(t) {
			const names = Array.from({ length: 150 }, (_, i) => `2026-01-01_10.${String(i).padStart(3, '0')}.png`);
			const now = Math.floor(Date.now() / 1000);
			const dir = await layShots(t, '26.1', names, solidPng(64, 36, [40, 60, 90]), now - 86400);
			const page = await openView(t);
			await t.until(async () => (await tiles(page).count()) === 60, '60 tiles');

			// Previews are asked for only for tiles in or near the visible part of the grid.
			await t.until(async () => (await page.locator('.shot-tile img').count()) > 0, 'the first previews');
			await page.waitForTimeout(300);
			const asked = t.callsOf('screenshot_thumb').map((c) => c.args.path);
			assert.ok(asked.length > 0 && asked.length < 60, `${asked.length} previews asked for`);
			const placed = await page.evaluate((paths) => {
				const view = document.querySelector('.shots-view').getBoundingClientRect();
				return paths.map((p) => {
					const r = document.querySelector(`.shot-tile[data-path="${CSS.escape(p)}"]`).getBoundingClientRect();
					return r.bottom >= view.top - 400 && r.top <= view.bottom + 400;
				});
			}, asked);
			assert.ok(placed.every(Boolean), 'a preview was asked for a tile far from view');

			// Scrolling to the end renders the next 60, then the last 30.
			const toEnd = () => page.evaluate(() => {
				const v = document.querySelector('.shots-view');
				v.scrollTop = v.scrollHeight;
			});
			await toEnd();
			await t.until(async () => (await tiles(page).count()) === 120, '120 tiles');
			await toEnd();
			await t.until(async () => (await tiles(page).count()) === 150, '150 tiles');
			await page.evaluate(() => (document.querySelector('.shots-view').scrollTop = 0));

			// Shift selection: the first and the fourth tile select four.
			await tiles(page).nth(0).hover();
			await tiles(page).nth(0).locator('.check').click();
			await tiles(page).nth(3).hover();
			await tiles(page).nth(3).locator('.check').click({ modifiers: ['Shift'] });
			await page.locator('.select-count', { hasText: '4 selected' }).waitFor();
			await page.screenshot({ path: path.join(RESULTS_DIR, 'screenshots-grid.png') });

			await page.locator('.select-bar button', { hasText: 'Delete' }).click();
			await page.locator('.select-bar button', { hasText: 'Confirm — moves to the Recycle Bin' }).click();
			await t.toast('4 screenshots moved to the Recycle Bin.');
			assert.equal(await tiles(page).count(), 146);
			assert.deepEqual(t.callsOf('screenshot_delete')[0].args.paths, names.slice(0, 4).map((n) => path.join(dir, n)));
			const trashed = await readdir(path.join(t.server.dataDir, '..', 'Trash', 'files'));
			assert.deepEqual(trashed.sort(), names.slice(0, 4));
		}
	},
	{
		name: "the editor's crop and caption save a 100×50 copy with the caption drawn in",
		needs: 'real',
		async run(t) {
			const dark = [20, 24, 30];
			const dir = await layShots(t, '26.2', ['edit-me.png'], solidPng(200, 100, dark), Math.floor(Date.now() / 1000) - 600);
			const page = await openView(t);
			const tile = page.locator(`.shot-tile[data-path="${path.join(dir, 'edit-me.png')}"]`);
			await tile.locator('.frame').click();
			await page.locator('.viewer img.picture').waitFor();
			await page.locator('.viewer-foot button', { hasText: 'Edit' }).click();
			const canvas = page.locator('canvas.edit-canvas');
			await canvas.waitFor();
			const box = await canvas.boundingBox();
			const at = (x, y) => [box.x + (x / 200) * box.width, box.y + (y / 100) * box.height];

			// Save copy stays off until there is an edit.
			assert.equal(await page.locator('button', { hasText: 'Save copy' }).isDisabled(), true);
			await page.mouse.move(...at(50, 25));
			await page.mouse.down();
			await page.mouse.move(...at(100, 50), { steps: 4 });
			await page.mouse.move(...at(150, 75), { steps: 4 });
			await page.mouse.up();
			await page.locator('.hint', { hasText: '100 × 50 — drag again to redo, click once to clear.' }).waitFor();

			await page.locator('.viewer-foot button', { hasText: 'Text' }).click();
			await page.locator('input.caption').fill('HELLO');
			await page.locator('button.size-btn', { hasText: 'L' }).click();
			await page.mouse.click(...at(100, 50));
			await page.locator('.hint', { hasText: 'Drag on the picture to move it.' }).waitFor();
			await page.screenshot({ path: path.join(RESULTS_DIR, 'screenshots-editor.png') });
			await page.locator('button', { hasText: 'Save copy' }).click();
			await t.toast('Saved as edit-me-edit.png — the original is untouched.');

			const copy = await readFile(path.join(dir, 'edit-me-edit.png'));
			const seen = await page.evaluate(async (b64) => {
				const img = new Image();
				img.src = `data:image/png;base64,${b64}`;
				await img.decode();
				const c = document.createElement('canvas');
				c.width = img.naturalWidth;
				c.height = img.naturalHeight;
				const ctx = c.getContext('2d');
				ctx.drawImage(img, 0, 0);
				const px = ctx.getImageData(0, 0, c.width, c.height).data;
				let bright = 0;
				for (let i = 0; i < px.length; i += 4) if (px[i] > 180 && px[i + 1] > 180 && px[i + 2] > 180) bright++;
				return { w: c.width, h: c.height, bright, corner: [px[0], px[1], px[2]] };
			}, copy.toString('base64'));
			assert.equal(seen.w, 100);
			assert.equal(seen.h, 50);
			assert.ok(seen.bright > 10, `only ${seen.bright} caption pixels`);
			assert.deepEqual(seen.corner, dark);
			// The original is untouched and the copy leads the list.
			assert.deepEqual(await readFile(path.join(dir, 'edit-me.png')), solidPng(200, 100, dark));
			assert.equal(await tiles(page).first().getAttribute('data-path'), path.join(dir, 'edit-me-edit.png'));
		}
	}
];
