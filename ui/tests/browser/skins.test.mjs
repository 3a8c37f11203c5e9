import assert from 'node:assert/strict';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { RESULTS_DIR, REAL_GALLERY, FAKE_PLAYER, WAIT_MS, makeContext, pngOf, skinPng, rejectWith } from './harness.mjs';
import { GUARDED_BROWSER } from './children.mjs';

const SIZES = [
	{ width: 1200, height: 760 },
	{ width: 980, height: 640 }
];

/** A skin whose every part has its own colour, so flat-view reads can tell them apart. */
function partColor(x, y, legacy) {
	// Front faces of the base parts, then the layers.
	if (y >= 8 && y < 16 && x >= 8 && x < 16) return [200, 150, 100, 255]; // head
	if (y >= 20 && y < 32 && x >= 20 && x < 28) return [30, 90, 200, 255]; // body
	if (y >= 20 && y < 32 && x >= 44 && x < 48) return [x === 44 ? 250 : 220, 40, 40, 255]; // right arm
	if (y >= 20 && y < 32 && x >= 4 && x < 8) return [x === 4 ? 90 : 60, 60, 60, 255]; // right leg
	if (!legacy && y >= 52 && y < 64 && x >= 36 && x < 40) return [40, 220, 40, 255]; // left arm
	if (!legacy && y >= 52 && y < 64 && x >= 20 && x < 24) return [120, 60, 160, 255]; // left leg
	return null;
}

export const fullSkin = () => pngOf(64, 64, (x, y) => partColor(x, y, false));
export const legacySkin = () => pngOf(64, 32, (x, y) => partColor(x, y, true));

/** A cape sheet with a coloured back face and lining. */
export function capeSheet(w = 64, back = [20, 160, 140, 255]) {
	const f = w / 64;
	return pngOf(w, w / 2, (x, y) => {
		if (x >= f && x < 11 * f && y >= f && y < 17 * f) return back;
		if (x >= 12 * f && x < 22 * f && y >= f && y < 17 * f) return [80, 40, 20, 255];
		return null;
	});
}

/**
 * A scripted skins-and-capes back end: the library, the worn skin, the cape and a gallery of
 * `total` shared capes follow the commands the page sends.
 */
export async function wardrobeStore({ total = 3 } = {}) {
	const steve = await skinPng([180, 120, 80], [60, 40, 30]);
	const alex = await fullSkin();
	const legacy = await legacySkin();
	const cape = await capeSheet();
	const gallery = Array.from({ length: total }, (_, i) => ({
		id: `${String(i + 1).padStart(4, '0')}aaaabbbbccccddddeeeeffff0000`,
		name: `Wearer_${i + 1}`,
		shared_at: Date.UTC(2026, 5, 1 + (i % 28))
	}));
	const s = {
		skins: [
			{ file: 'steve.png', name: 'Steve-ish', variant: 'classic', added: 1, png: steve },
			{ file: 'alex.png', name: 'Alex in green', variant: 'slim', added: 2, png: alex },
			{ file: 'old.png', name: 'Old <b>format</b>', variant: 'classic', added: 3, png: legacy }
		],
		worn: 'steve.png',
		accountSkin: steve,
		cape: { png: cape, shared: false },
		next: 1
	};
	const current = () => {
		const e = s.skins.find((x) => x.file === s.worn);
		return {
			name: 'Notch_Fan_2011',
			variant: e?.variant ?? 'classic',
			png: s.accountSkin,
			mojang_capes: [],
			worn_file: s.worn
		};
	};
	const script = {
		get_accounts: { accounts: [{ id: 'a1', name: 'Notch_Fan_2011' }], active_id: 'a1' },
		get_settings: { usage_stats: true, last_played: null, skin_history_lookup: true },
		get_skin: () => s.accountSkin,
		skins_list: () => s.skins,
		skin_current: current,
		skins_sync_account: { added: 0, found: 0 },
		skin_apply: ({ file }) => {
			const e = s.skins.find((x) => x.file === file);
			if (!e) return rejectWith({ kind: 'skin', message: 'That skin is no longer in your library.' });
			s.worn = file;
			s.accountSkin = e.png;
			return current();
		},
		skin_reset: () => {
			s.worn = null;
			return current();
		},
		skin_remove: ({ file }) => {
			s.skins = s.skins.filter((x) => x.file !== file);
			return null;
		},
		skin_set_variant: ({ file, variant }) => {
			const e = s.skins.find((x) => x.file === file);
			if (e) e.variant = variant;
			return null;
		},
		skin_import: ({ name, pngBase64, variant }) => {
			const file = `import-${s.next++}.png`;
			s.skins.push({ file, name, variant, added: 10, png: pngBase64 });
			return s.skins.at(-1);
		},
		skin_import_file: ({ path: p, variant }) => {
			const file = `import-${s.next++}.png`;
			s.skins.push({ file, name: path.basename(p), variant, added: 10, png: steve });
			return s.skins.at(-1);
		},
		cape_status: () => s.cape,
		cape_upload: ({ pngBase64 }) => ((s.cape = { png: pngBase64, shared: false }), null),
		cape_remove: () => ((s.cape = { png: null, shared: false }), null),
		cape_share: (a) => ((s.cape.shared = a.public === true), s.cape.shared),
		cape_gallery: ({ offset, limit }) => ({ total, capes: gallery.slice(offset, offset + limit) }),
		cape_gallery_image: () => `data:image/png;base64,${cape}`,
		cape_adopt: () => null,
		cape_save_png: ({ name }) => `/home/player/Downloads/${name}`,
		cape_reveal_png: null
	};
	return { s, script, steve, alex, legacy, cape, gallery };
}

/** Opens the Skins view with the store's replies and waits for the library. */
export async function openSkins(t, store, options = {}) {
	const page = await t.open('/', { script: store.script, ...options });
	await t.booted();
	await page.locator('.tab-btn', { hasText: 'Skins' }).click();
	await page.locator('.skins-view .skin-tile').first().waitFor();
	return page;
}


/** The RGBA bytes of one pixel of a canvas on the page. */
function canvasPixels(locator, points) {
	return locator.evaluate((c, pts) => {
		const g = c.getContext('2d');
		return pts.map(([x, y]) => [...g.getImageData(x, y, 1, 1).data]);
	}, points);
}

/** Waits until a canvas has drawn something at (x, y). */
async function drawn(locator, x = 4, y = 4) {
	await locator.evaluate(
		(c, [x, y]) =>
			new Promise((resolve) => {
				const check = () => {
					const a = c.getContext('2d').getImageData(x, y, 1, 1).data[3];
					if (a > 0) resolve();
					else requestAnimationFrame(check);
				};
				check();
			}),
		[x, y]
	);
}

/** Drops files onto the page the way a browser delivers them. */
function dropFiles(page, files) {
	return page.evaluate((list) => {
		const dt = new DataTransfer();
		for (const f of list) {
			const bytes = Uint8Array.from(atob(f.b64), (ch) => ch.charCodeAt(0));
			dt.items.add(new File([bytes], f.name, { type: f.type }));
		}
		for (const type of ['dragenter', 'dragover', 'drop']) {
			window.dispatchEvent(new DragEvent(type, { dataTransfer: dt, bubbles: true, cancelable: true }));
		}
	}, files);
}

const FRONT_CHECKS = [
	// [variant, legacy, x, y, expected]: the outermost columns, the mirrored limbs.
	['slim', false, 0, 10, [0, 0, 0, 0]],
	['slim', false, 1, 10, [250, 40, 40, 255]],
	['slim', false, 12, 10, [40, 220, 40, 255]],
	['slim', false, 15, 10, [0, 0, 0, 0]],
	['classic', true, 0, 10, [250, 40, 40, 255]],
	['classic', true, 15, 10, [250, 40, 40, 255]],
	['classic', true, 12, 10, [220, 40, 40, 255]],
	['classic', true, 11, 25, [90, 60, 60, 255]],
	['classic', true, 8, 25, [60, 60, 60, 255]],
	['classic', true, 4, 25, [90, 60, 60, 255]],
	['classic', true, 6, 4, [200, 150, 100, 255]]
];

async function checkFront(canvas, variant, legacy) {
	const rows = FRONT_CHECKS.filter(([v, l]) => v === variant && l === legacy);
	const got = await canvasPixels(canvas, rows.map(([, , x, y]) => [x, y]));
	assert.deepEqual(
		got,
		rows.map((r) => r[4]),
		`${variant}${legacy ? ' legacy' : ''} front view`
	);
}

/** The editor's sheet as "Save as PNG" sends it. */
async function savedSheet(t, page) {
	const before = t.callsOf('cape_save_png').length;
	await page.getByRole('button', { name: 'Save as PNG' }).click();
	await t.until(() => t.callsOf('cape_save_png').length > before, 'cape_save_png');
	return t.callsOf('cape_save_png').at(-1).args;
}

async function openEditor(page) {
	await page.locator('.skins-view').getByRole('button', { name: /^(Edit my cape|Draw a cape)$/ }).first().click();
	const dialog = page.getByRole('dialog', { name: 'Cape editor' });
	await dialog.waitFor();
	await page.waitForFunction(() => /×/.test(document.querySelector('.editor .status')?.textContent ?? ''));
	return dialog;
}

/** Clicks sheet cell (x, y) of the editor's canvas. */
async function clickCell(page, x, y, options = {}) {
	const box = await page.locator('.sheet-canvas').boundingBox();
	const w = await page.locator('.editor .status span').first().innerText();
	const [sw] = w.split('×').map(Number);
	const cell = box.width / sw;
	await page.mouse.click(box.x + (x + 0.5) * cell, box.y + (y + 0.5) * cell, options);
}

/** Calls a command of the real launcher's bridge directly, as ostrel-ipc would. */
async function bridgeCall(t, name, args = {}) {
	const res = await fetch(`${t.server.url}/ipc/${name}`, {
		method: 'POST',
		headers: { 'content-type': 'application/json', 'x-ostrel-token': t.server.token },
		body: JSON.stringify(args)
	});
	const text = await res.text();
	if (res.status !== 200) throw new Error(`${name} answered ${res.status}: ${text}`);
	return text ? JSON.parse(text) : null;
}

/**
 * Opens the Skins view of the real launcher signed in as the fake player: the first call signs
 * in from the view. The two first-run questions are answered beforehand so no toast covers tiles.
 */
/**
 * Waits until the 3D stage shows the model's body: the middle fifth of the stage's width from
 * 40 % to 75 % of its height, read back from the screen, mostly unlike the stage's #0e0e0e.
 */
async function modelDrawn(t, page, what) {
	await page.locator('.skins-view .stage [data-ready], .skins-view .stage[data-ready]').first().waitFor({ timeout: WAIT_MS });
	const box = await page.locator('.skins-view .stage canvas').boundingBox();
	const clip = { x: box.x + box.width * 0.4, y: box.y + box.height * 0.4, width: box.width * 0.2, height: box.height * 0.35 };
	let lit = 0;
	try {
		await t.until(
			async () => {
				const png = await page.screenshot({ clip });
				lit = await page.evaluate(async (b64) => {
					const img = new Image();
					img.src = `data:image/png;base64,${b64}`;
					await img.decode();
					const c = new OffscreenCanvas(img.width, img.height);
					const g = c.getContext('2d');
					g.drawImage(img, 0, 0);
					const d = g.getImageData(0, 0, img.width, img.height).data;
					let n = 0;
					for (let i = 0; i < d.length; i += 4)
						if (Math.abs(d[i] - 14) + Math.abs(d[i + 1] - 14) + Math.abs(d[i + 2] - 14) > 60) n++;
					return n / (d.length / 4);
				}, png.toString('base64'));
				return lit > 0.25;
			},
			`the model's body on the 3D stage at ${what}`,
			60000
		);
	} catch (e) {
		await page.screenshot({ path: path.join(RESULTS_DIR, 'skins-3d-missing.png') });
		throw new Error(`${e.message} (${Math.round(lit * 100)} % of the body's box drawn)`);
	}
}

async function realSkins(t) {
	const settings = await bridgeCall(t, 'get_settings');
	if (settings.usage_stats == null) {
		await bridgeCall(t, 'set_settings', { newSettings: { ...settings, usage_stats: false } });
	}
	const page = await t.open('/');
	await page.evaluate(() => localStorage.setItem('ostrel.skins.historyAsked', 'true'));
	await t.booted();
	await page.locator('.titlebar .tab-btn', { hasText: 'Skins' }).click();
	const signIn = page.locator('.skins-view').getByRole('button', { name: 'Sign in with Microsoft' });
	await page.locator('.skins-view .columns, .skins-view .signed-out').first().waitFor();
	if (await signIn.count()) {
		await signIn.click();
		await t.toast(`Signed in as ${FAKE_PLAYER.name}`);
	}
	await page.locator('.skins-view .columns').waitFor();
	return page;
}

export default [
	{
		name: 'screenshots of the view, the gallery and the editor at 1200×760 and 980×640',
		ms: 180000,
		async run(t) {
			const store = await wardrobeStore({ total: 30 });
			for (const size of SIZES) {
				const page = await openSkins(t, store, { viewport: size });
				await page.evaluate(() => document.fonts.ready);
				await page.waitForFunction(() => !document.querySelector('.t-page.entering'));
				// The 3D engine loads and starts in software: far past the page's default on a busy machine.
				await page.waitForFunction(
					() => document.querySelector('.skins-view .stage [data-ready], .skins-view .fail, .skins-view .flat-stage'),
					null,
					{ timeout: WAIT_MS }
				);
				await page.waitForTimeout(400);
				await page.screenshot({ path: path.join(RESULTS_DIR, `skins-${size.width}x${size.height}.png`) });

				await page.locator('.skins-view .tab-btn', { hasText: 'Gallery' }).click();
				await page.locator('.cape-tile img.thumb').first().waitFor();
				await page.waitForTimeout(300);
				await page.screenshot({ path: path.join(RESULTS_DIR, `skins-gallery-${size.width}x${size.height}.png`) });
				await page.locator('.skins-view .tab-btn', { hasText: 'Yours' }).click();

				await page.getByRole('button', { name: 'Edit my cape' }).first().click();
				await page.getByRole('dialog', { name: 'Cape editor' }).waitFor();
				await page.waitForTimeout(500);
				await page.screenshot({ path: path.join(RESULTS_DIR, `cape-editor-${size.width}x${size.height}.png`) });
			}
		}
	},
	{
		name: 'the library shows its tiles with the worn one, names as text, and applies after a confirm',
		async run(t) {
			const store = await wardrobeStore();
			const page = await openSkins(t, store);
			const tiles = page.locator('.skin-tile');
			assert.equal(await tiles.count(), 3);
			assert.deepEqual(
				await tiles.locator('.tile-action').allInnerTexts(),
				['Worn', 'Apply', 'Apply']
			);
			// A name with markup is shown as its text.
			assert.equal(await tiles.nth(2).locator('.tile-name').innerText(), 'Old <b>format</b>');
			assert.equal(await tiles.nth(2).locator('.tile-name b').count(), 0);

			const avatar = page.locator('.who canvas');
			await drawn(avatar, 4, 6);
			assert.deepEqual((await canvasPixels(avatar, [[4, 6]]))[0], [180, 120, 80, 255]);

			const apply = tiles.nth(1).getByRole('button', { name: 'Apply' });
			await apply.click();
			assert.equal(t.callsOf('skin_apply').length, 0, 'the first click only arms');
			await tiles.nth(1).getByRole('button', { name: 'Confirm — changes your skin everywhere' }).click();
			await t.toast("That's your Minecraft skin now — everywhere.");
			assert.deepEqual(t.callsOf('skin_apply').map((c) => c.args), [{ file: 'alex.png', variant: 'slim' }]);
			assert.deepEqual(
				await tiles.locator('.tile-action').allInnerTexts(),
				['Apply', 'Worn', 'Apply']
			);
			await t.until(
				async () => (await canvasPixels(avatar, [[4, 6]]))[0].join() === '200,150,100,255',
				'the title-bar avatar to show the applied skin'
			);
		}
	},
	{
		name: 'reset to default needs the second click; remove works on the worn tile',
		async run(t) {
			const store = await wardrobeStore();
			const page = await openSkins(t, store);
			const reset = page.getByRole('button', { name: 'Reset to default' });
			await reset.click();
			assert.equal(t.callsOf('skin_reset').length, 0);
			await page.getByRole('button', { name: 'Confirm — changes your skin everywhere' }).click();
			await t.toast('Back to the default skin.');
			assert.equal(t.callsOf('skin_reset').length, 1);

			// Escape disarms; the worn tile's remove button shows the confirmation in place of "Worn".
			store.s.worn = 'steve.png';
			await page.locator('.tab-btn', { hasText: 'Gallery' }).click();
			await page.locator('.tab-btn', { hasText: 'Yours' }).click();
			const first = page.locator('.skin-tile').first();
			await first.hover();
			await first.getByRole('button', { name: 'Remove this skin from your library' }).click();
			await page.keyboard.press('Escape');
			await first.getByRole('button', { name: 'Confirm — removes it from your library' }).waitFor({ state: 'detached' });
			await first.hover();
			await first.getByRole('button', { name: 'Remove this skin from your library' }).click();
			await first.getByRole('button', { name: 'Confirm — removes it from your library' }).click();
			await t.until(async () => (await page.locator('.skin-tile').count()) === 2, 'the tile to go');
			assert.deepEqual(t.callsOf('skin_remove').map((c) => c.args), [{ file: 'steve.png' }]);
		}
	},
	{
		name: 'flat previews: slim arms leave the outer columns empty, a legacy skin mirrors its limbs',
		async run(t) {
			const store = await wardrobeStore();
			const page = await openSkins(t, store);
			const slim = page.locator('.skin-tile').nth(1).locator('canvas.flat');
			const legacy = page.locator('.skin-tile').nth(2).locator('canvas.flat');
			await drawn(slim, 6, 4);
			await drawn(legacy, 6, 4);
			await checkFront(slim, 'slim', false);
			await checkFront(legacy, 'classic', true);
			// Switching the arm model redraws at once and tells the back end.
			await page.locator('.skin-tile').nth(1).getByRole('button', { name: 'Classic' }).click();
			await t.until(
				async () => (await canvasPixels(slim, [[0, 10]]))[0][3] === 255,
				'the classic arm to fill the outer column'
			);
			assert.deepEqual(t.callsOf('skin_set_variant').map((c) => c.args), [
				{ file: 'alex.png', variant: 'classic' }
			]);
		}
	},
	{
		name: 'dropping two PNGs and a text file offers them as skins or a cape',
		async run(t) {
			const store = await wardrobeStore();
			const page = await openSkins(t, store);
			const png = await skinPng([10, 20, 30]);
			await dropFiles(page, [{ name: 'notes.txt', type: 'text/plain', b64: 'aGVsbG8=' }]);
			assert.equal(await page.locator('.drop-notice').count(), 0, 'no PNG, no notice');
			await dropFiles(page, [
				{ name: 'one.png', type: 'image/png', b64: png },
				{ name: 'notes.txt', type: 'text/plain', b64: 'aGVsbG8=' },
				{ name: 'TWO.PNG', type: 'image/png', b64: png }
			]);
			const notice = page.locator('.drop-notice');
			await notice.getByText('2 PNGs dropped').waitFor();
			assert.deepEqual(await notice.locator('button').allInnerTexts(), [
				'Add as skins',
				'Use the first as cape',
				'Cancel'
			]);
			await notice.getByRole('button', { name: 'Add as skins' }).click();
			await t.toast('2 skins added to your library.');
			assert.deepEqual(
				t.callsOf('skin_import').map((c) => [c.args.name, c.args.variant, c.args.pngBase64 === png]),
				[
					['one.png', 'classic', true],
					['TWO.PNG', 'classic', true]
				]
			);
			assert.equal(await page.locator('.skin-tile').count(), 5);

			// One dropped PNG used as the cape opens the editor with it waiting to be placed.
			await dropFiles(page, [{ name: 'wings.png', type: 'image/png', b64: store.cape }]);
			await notice.getByText('One PNG dropped').waitFor();
			await notice.getByRole('button', { name: 'Use as cape' }).click();
			await page.getByRole('dialog', { name: 'Cape editor' }).waitFor();
			await page.locator('.editor .notice-name', { hasText: 'wings.png' }).waitFor();
			assert.equal(t.callsOf('cape_import_file').length, 0, 'a page drop needs no file read');
		}
	},
	{
		name: 'a drop reported by the window shell imports by path, and the cape choice opens the editor',
		needs: 'stub',
		async run(t) {
			const store = await wardrobeStore();
			const page = await openSkins(t, store);
			await t.server.emit('drag://enter', { position: { x: 5, y: 5 } });
			await page.locator('.columns.dragging').waitFor();
			await t.server.emit('drag://drop', { paths: ['/home/p/a.PNG', '/home/p/b.txt'], position: { x: 5, y: 5 } });
			await page.locator('.columns.dragging').waitFor({ state: 'detached' });
			const notice = page.locator('.drop-notice');
			await notice.getByText('One PNG dropped').waitFor();
			await notice.getByRole('button', { name: 'Add as skin' }).click();
			await t.toast('1 skin added to your library.');
			assert.deepEqual(t.callsOf('skin_import_file').map((c) => c.args), [
				{ path: '/home/p/a.PNG', variant: 'classic' }
			]);

			t.script.cape_import_file = store.cape;
			await t.server.emit('drag://drop', { paths: ['/home/p/wings.png', '/home/p/c.png'] });
			await notice.getByRole('button', { name: 'Use the first as cape' }).click();
			await page.getByRole('dialog', { name: 'Cape editor' }).waitFor();
			await page.locator('.editor .notice-name', { hasText: 'wings.png' }).waitFor();
			assert.deepEqual(t.callsOf('cape_import_file').map((c) => c.args), [{ path: '/home/p/wings.png' }]);
		}
	},
	{
		name: 'the gallery pages to its total, tries a cape on and adopts it after a confirm',
		async run(t) {
			const store = await wardrobeStore({ total: 30 });
			const page = await openSkins(t, store);
			await page.locator('.skins-view .tab-btn', { hasText: 'Gallery' }).click();
			const tiles = page.locator('.cape-tile');
			await t.until(async () => (await tiles.count()) === 24, '24 gallery tiles');
			const more = page.getByRole('button', { name: 'Load more (24 of 30)' });
			await more.click();
			await t.until(async () => (await tiles.count()) === 30, '30 gallery tiles');
			assert.equal(await page.getByRole('button', { name: /^Load more/ }).count(), 0);
			assert.deepEqual(t.callsOf('cape_gallery').map((c) => c.args), [
				{ offset: 0, limit: 24 },
				{ offset: 24, limit: 24 }
			]);
			const img = tiles.first().locator('img.thumb');
			await img.waitFor();
			assert.equal(await img.getAttribute('alt'), 'Cape by Wearer_1');
			assert.deepEqual(await img.evaluate((i) => [i.naturalWidth, i.naturalHeight]), [60, 96]);

			const face = tiles.first().locator('button.face');
			assert.equal(await face.getAttribute('title'), "Try Wearer_1's cape on the model");
			await face.click();
			await page.locator('.stage-label', { hasText: "Wearer_1's cape — preview" }).waitFor();
			await tiles.first().getByRole('button', { name: 'Apply' }).click();
			await tiles.first().getByRole('button', { name: 'Confirm — replaces your own cape' }).click();
			await t.toast("You're wearing Wearer_1's cape now.");
			assert.deepEqual(t.callsOf('cape_adopt').map((c) => c.args), [{ uuid: store.gallery[0].id }]);
			await page.locator('.stage-label').waitFor({ state: 'detached' });
		}
	},
	{
		name: 'a gallery cape whose owner has no name is offered, tried on and adopted as "this cape"',
		async run(t) {
			const store = await wardrobeStore({ total: 3 });
			store.gallery[1].name = '';
			store.gallery[2].name = '   ';
			const page = await openSkins(t, store);
			await page.locator('.skins-view .tab-btn', { hasText: 'Gallery' }).click();
			const tiles = page.locator('.cape-tile');
			await t.until(async () => (await tiles.locator('img.thumb').count()) === 3, 'three thumbnails');
			const faces = await tiles.locator('button.face').evaluateAll((b) => b.map((x) => x.title));
			const alts = await tiles.locator('img.thumb').evaluateAll((i) => i.map((x) => x.alt));
			assert.deepEqual(faces, [
				"Try Wearer_1's cape on the model",
				'Try this cape on the model',
				'Try this cape on the model'
			]);
			assert.deepEqual(alts, ['Cape by Wearer_1', 'A shared cape', 'A shared cape']);
			const nameless = tiles.nth(1);
			await nameless.locator('button.face').click();
			await page.locator('.stage-label', { hasText: 'Shared cape — preview' }).waitFor();
			await nameless.getByRole('button', { name: 'Apply' }).click();
			await nameless.getByRole('button', { name: 'Confirm — replaces your own cape' }).click();
			await t.toast("You're wearing this cape now.");
		}
	},
	{
		name: 'the gallery sentence shows only for a cape whose sharing could not be read',
		async run(t) {
			const store = await wardrobeStore();
			const cases = [
				{ cape: { png: null, shared: null }, hint: false, what: 'no cape yet' },
				{ cape: { png: store.cape, shared: null }, hint: true, what: 'a cape, sharing unknown' },
				{ cape: { png: store.cape, shared: false }, hint: false, what: 'a private cape' }
			];
			for (const c of cases) {
				store.s.cape = c.cape;
				const page = await openSkins(t, store);
				const row = page.locator('.skins-view .list-row', { hasText: 'Show in community gallery' });
				await row.waitFor();
				// The status has been read once the cape row shows what it found.
				await t.until(() => t.callsOf('cape_status').length > 0, 'the cape status', 30000);
				await page.locator('.skins-view').getByRole('button', { name: c.cape.png ? 'Edit my cape' : 'Draw a cape' }).first().waitFor();
				const hint = row.locator('.row-hint', { hasText: "Ostrel couldn't reach the community gallery." });
				assert.equal(await hint.count(), c.hint ? 1 : 0, c.what);
				t.calls.length = 0;
			}
		}
	},
	{
		name: 'a refused share change returns the toggle to the state the service reports',
		async run(t) {
			const store = await wardrobeStore();
			store.script.cape_share = rejectWith({
				kind: 'cape',
				message: "Couldn't change who can see that cape — try again in a moment."
			});
			const page = await openSkins(t, store);
			const toggle = page.getByRole('switch');
			await t.until(async () => !(await toggle.isDisabled()), 'the toggle to be usable');
			const statusReads = t.callsOf('cape_status').length;
			await toggle.click();
			await t.toast("Couldn't change who can see that cape — try again in a moment.");
			await t.until(() => t.callsOf('cape_status').length > statusReads, 'the status to be read again');
			await t.until(async () => (await toggle.getAttribute('aria-checked')) === 'false', 'the toggle back off');

			t.script.cape_share = (a) => a.public;
			await toggle.click();
			await t.toast('Your cape is in the community gallery.');
			assert.equal(await toggle.getAttribute('aria-checked'), 'true');
		}
	},
	{
		name: 'the skin-history question is asked once and stored before it is answered',
		async run(t) {
			const store = await wardrobeStore();
			store.script.get_settings = { usage_stats: true, last_played: null, skin_history_lookup: false };
			const page = await openSkins(t, store);
			await page.evaluate(() => localStorage.removeItem('ostrel.skins.historyAsked'));
			await page.reload();
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Skins' }).click();
			const question = page.locator('.toast', { hasText: 'Fill "Yours" with the skins you used to wear?' });
			await question.waitFor();
			assert.equal(await page.evaluate(() => localStorage.getItem('ostrel.skins.historyAsked')), 'true');
			await question.getByRole('button', { name: 'No thanks' }).click();
			await question.waitFor({ state: 'detached' });
			await page.reload();
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Skins' }).click();
			await page.locator('.skin-tile').first().waitFor();
			await t.until(() => t.callsOf('skins_sync_account').length >= 3, 'the third sync');
			assert.equal(await question.count(), 0);
		}
	},
	{
		name: 'the editor: draw and undo export the same bytes; rescale and undo return the size',
		async run(t) {
			const store = await wardrobeStore();
			const page = await openSkins(t, store);
			await openEditor(page);
			const start = await savedSheet(t, page);
			assert.equal(start.name, 'ostrel-cape-64x32.png');
			const saved = await t.toast('Saved to your Downloads folder — ostrel-cape-64x32.png.');
			// The toast stays clear of the editor's action row.
			const [toastBox, rowBox] = [await saved.boundingBox(), await page.locator('.editor [data-main-action]').boundingBox()];
			assert.ok(
				toastBox.y + toastBox.height <= rowBox.y || toastBox.x >= rowBox.x + rowBox.width,
				`the toast ${JSON.stringify(toastBox)} covers the actions ${JSON.stringify(rowBox)}`
			);

			await clickCell(page, 30, 20);
			const drawnSheet = await savedSheet(t, page);
			assert.notEqual(drawnSheet.pngBase64, start.pngBase64);
			await page.keyboard.press('Control+z');
			const undone = await savedSheet(t, page);
			assert.equal(undone.pngBase64, start.pngBase64, 'undo restores the exact bytes');

			// Right-click with the pencil erases.
			await page.keyboard.press('Control+y');
			await clickCell(page, 30, 20, { button: 'right' });
			assert.equal((await savedSheet(t, page)).pngBase64, start.pngBase64);

			await page.getByRole('button', { name: '128×64', exact: true }).click();
			await page.getByText('Switch to 128×64? The current drawing is rescaled with hard edges — going down loses detail.').waitFor();
			await page.getByRole('button', { name: 'Rescale' }).click();
			await page.locator('.editor .status', { hasText: '128×64' }).waitFor();
			assert.equal(await page.locator('.editor .zoom').innerText(), '8×');
			assert.equal((await savedSheet(t, page)).name, 'ostrel-cape-128x64.png');
			await page.getByRole('button', { name: 'Undo', exact: true }).click();
			await page.locator('.editor .status', { hasText: '64×32' }).waitFor();
			assert.equal(await page.locator('.editor .zoom').innerText(), '16×');
			assert.equal((await savedSheet(t, page)).pngBase64, start.pngBase64);
		}
	},
	{
		name: 'the editor refuses an upload over 256 KB in the page and uploads a small one',
		async run(t) {
			const store = await wardrobeStore();
			const page = await openSkins(t, store);
			await openEditor(page);
			await page.getByRole('button', { name: '512×256', exact: true }).click();
			await page.getByRole('button', { name: 'Rescale' }).click();
			await page.locator('.editor .status', { hasText: '512×256' }).waitFor();
			let seed = 7;
			const rnd = () => ((seed = (seed * 1103515245 + 12345) & 0x7fffffff) >>> 16) & 255;
			const noise = await pngOf(512, 256, () => [rnd(), rnd(), rnd(), 255]);
			await page.locator('.editor input[type=file]').setInputFiles({
				name: 'noise.png',
				mimeType: 'image/png',
				buffer: Buffer.from(noise, 'base64')
			});
			await page.locator('.editor .notice-name', { hasText: 'noise.png' }).waitFor();
			// A picture twice as wide as tall goes over the whole sheet, stretched.
			assert.ok(await page.getByRole('button', { name: 'Whole sheet', exact: true }).evaluate((b) => b.classList.contains('on')));
			assert.ok(await page.getByRole('button', { name: 'Stretch' }).evaluate((b) => b.classList.contains('on')));
			await page.getByRole('button', { name: 'Place' }).click();
			await page.getByRole('button', { name: 'Upload cape' }).click();
			await t.toast('That cape is over 256 KB — use fewer colors or a smaller resolution.');
			assert.equal(t.callsOf('cape_upload').length, 0);

			await page.getByRole('button', { name: '64×32', exact: true }).click();
			await page.getByRole('button', { name: 'Rescale' }).click();
			await page.locator('.editor .status', { hasText: '64×32' }).waitFor();
			// The same noise at 64×32 stays far under the limit.
			await page.getByRole('button', { name: 'Upload cape' }).click();
			await t.toast('Cape uploaded — Ostrel players see it in game.');
			assert.equal(t.callsOf('cape_upload').length, 1);
			await page.getByRole('dialog', { name: 'Cape editor' }).waitFor({ state: 'detached' });
		}
	},
	{
		name: 'the editor keeps a draft on close and offers it when opened again',
		async run(t) {
			const store = await wardrobeStore();
			const page = await openSkins(t, store);
			await page.evaluate(() => localStorage.removeItem('ostrel.cape.draft'));
			await openEditor(page);
			// Closing an untouched sheet writes no draft.
			await page.keyboard.press('Escape');
			await page.getByRole('dialog', { name: 'Cape editor' }).waitFor({ state: 'detached' });
			assert.equal(await page.evaluate(() => localStorage.getItem('ostrel.cape.draft')), null);

			await openEditor(page);
			await clickCell(page, 3, 3);
			await clickCell(page, 40, 10);
			const drawnSheet = await savedSheet(t, page);
			await page.getByRole('button', { name: 'Close the editor (Esc)' }).click();
			await t.toast('Draft saved — open the editor again to pick it up.');
			const draft = JSON.parse(await page.evaluate(() => localStorage.getItem('ostrel.cape.draft')));
			assert.deepEqual([draft.w, draft.h], [64, 32]);

			await openEditor(page);
			const offer = page.locator('.editor .notice', { hasText: 'You left a cape unfinished here.' });
			await offer.waitFor();
			assert.notEqual((await savedSheet(t, page)).pngBase64, drawnSheet.pngBase64, 'opens on the account cape');
			await offer.getByRole('button', { name: 'Continue draft' }).click();
			await offer.waitFor({ state: 'detached' });
			await t.until(
				async () => (await savedSheet(t, page)).pngBase64 === drawnSheet.pngBase64,
				'the draft to be the sheet'
			);
		}
	},
	{
		name: 'the 3D stage draws the player model where the body stands, not only the name tag',
		ms: 120000,
		async run(t) {
			const store = await wardrobeStore();
			// A skin with every face coloured: its body can't pass for the stage's background.
			store.s.worn = 'alex.png';
			store.s.accountSkin = store.alex;
			for (const size of SIZES) {
				const page = await openSkins(t, store, { viewport: size });
				await modelDrawn(t, page, `${size.width}×${size.height}`);
				await page.screenshot({ path: path.join(RESULTS_DIR, `skins-3d-${size.width}x${size.height}.png`) });
			}
		}
	},
	{
		name: 'turning the model shows Reset view, which puts it back',
		async run(t) {
			const store = await wardrobeStore();
			const page = await openSkins(t, store);
			await page.locator('.skins-view .stage [data-ready]').waitFor();
			const box = await page.locator('.skins-view .stage canvas').boundingBox();
			await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
			await page.mouse.down();
			await page.mouse.move(box.x + box.width / 2 + 80, box.y + box.height / 2, { steps: 5 });
			await page.mouse.up();
			const reset = page.getByRole('button', { name: 'Reset view' });
			await reset.click();
			await reset.waitFor({ state: 'detached' });
		}
	},
	{
		name: 'without WebGL the stage shows the flat previews',
		async run(t) {
			const browser = await chromium.launch({
				executablePath: GUARDED_BROWSER,
				env: { ...process.env, OSTREL_BROWSER: process.env.CHROMIUM ?? '/usr/bin/chromium' },
				headless: true,
				args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-webgl', '--no-first-run']
			});
			try {
				const context = await browser.newContext({ viewport: { width: 1200, height: 760 } });
				const t2 = makeContext(context, t.server);
				const store = await wardrobeStore();
				const page = await openSkins(t2, store);
				await page.locator('.flat-stage').waitFor();
				const stageSkin = page.locator('.flat-stage canvas[data-kind=skin]');
				await page.locator('.skin-tile').nth(1).getByRole('button', { name: 'Try this skin on the model' }).click();
				await page.locator('.stage-label', { hasText: 'Preview' }).waitFor();
				await t2.until(async () => (await canvasPixels(stageSkin, [[1, 10]]))[0][0] === 250, 'the slim skin');
				await checkFront(stageSkin, 'slim', false);
				await page.locator('.skin-tile').nth(2).getByRole('button', { name: 'Try this skin on the model' }).click();
				await t2.until(async () => (await canvasPixels(stageSkin, [[15, 10]]))[0][3] === 255, 'the legacy skin');
				await checkFront(stageSkin, 'classic', true);
				const cape = page.locator('.flat-stage canvas[data-kind=cape]');
				assert.deepEqual((await canvasPixels(cape, [[5, 8]]))[0], [20, 160, 140, 255]);
				await page.screenshot({ path: path.join(RESULTS_DIR, 'skins-flat-1200x760.png') });

				// The editor keeps the message in its preview box.
				await openEditor(page);
				await page.locator('.editor .preview-box', { hasText: '3D preview unavailable' }).waitFor();
				await page.locator('.editor', { hasText: "This machine's graphics driver wouldn't give the launcher a WebGL context." }).waitFor();
				if (t2.problems.length) throw new Error(t2.problems.join('\n'));
			} finally {
				await browser.close();
			}
		}
	},
	{
		name: 'signed out, the view only offers the sign-in',
		async run(t) {
			const store = await wardrobeStore();
			store.script.get_accounts = { accounts: [], active_id: null };
			const page = await t.open('/', { script: store.script });
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Skins' }).click();
			await page.getByText('Sign in to change how you look.').waitFor();
			assert.equal(await page.locator('.skins-view').getByRole('button', { name: 'Sign in with Microsoft' }).count(), 1);
			await dropFiles(page, [{ name: 'a.png', type: 'image/png', b64: store.steve }]);
			assert.equal(await page.locator('.drop-notice').count(), 0);
		}
	},
	{
		name: 'against the real back end: the 3D stage draws the signed-in player',
		needs: 'real',
		ms: 120000,
		async run(t) {
			const page = await realSkins(t);
			// The fake account wears the game's default skin: no texture comes back for it.
			assert.equal((await bridgeCall(t, 'skin_current')).png, null);
			await modelDrawn(t, page, 'the real back end');
			await page.screenshot({ path: path.join(RESULTS_DIR, 'skins-3d-real.png') });
		}
	},
	{
		name: 'against the real back end: sign in, fill the library by drop and file, apply with a confirm',
		needs: 'real',
		async run(t) {
			const page = await realSkins(t);
			assert.equal((await page.locator('.who-name').innerText()).trim(), FAKE_PLAYER.name);
			await page.getByText('Your library is empty.').waitFor();

			const [a, b, c] = await Promise.all([
				skinPng([200, 40, 40]),
				skinPng([40, 200, 40]),
				skinPng([40, 40, 200])
			]);
			await dropFiles(page, [
				{ name: 'red.png', type: 'image/png', b64: a },
				{ name: 'readme.txt', type: 'text/plain', b64: 'aGVsbG8=' },
				{ name: 'green.png', type: 'image/png', b64: b }
			]);
			const notice = page.locator('.drop-notice');
			await notice.getByText('2 PNGs dropped').waitFor();
			await notice.getByRole('button', { name: 'Add as skins' }).click();
			await t.toast('2 skins added to your library.');
			await page.locator('.skins-view .under-stage input[type=file]').setInputFiles({
				name: 'blue.png',
				mimeType: 'image/png',
				buffer: Buffer.from(c, 'base64')
			});
			await t.toast('1 skin added to your library.');
			const tiles = page.locator('.skin-tile');
			await t.until(async () => (await tiles.count()) === 3, 'three library tiles');
			assert.deepEqual(await tiles.locator('.tile-action').allInnerTexts(), ['Apply', 'Apply', 'Apply']);

			await tiles.nth(1).getByRole('button', { name: 'Apply' }).click();
			await tiles.nth(1).getByRole('button', { name: 'Confirm — changes your skin everywhere' }).click();
			await t.toast("That's your Minecraft skin now — everywhere.");
			await t.until(
				async () => (await tiles.locator('.tile-action').allInnerTexts()).join() === 'Apply,Worn,Apply',
				'the applied tile to read Worn'
			);
			const avatar = page.locator('.who canvas');
			await avatar.waitFor();
			await t.until(
				async () => (await canvasPixels(avatar, [[4, 4]]))[0].join() === '40,200,40,255',
				'the title-bar avatar to show the applied skin'
			);
			const applied = t.callsOf('skin_apply');
			assert.equal(applied.length, 1);
			assert.equal(applied[0].args.variant, 'classic');

			await page.getByRole('button', { name: 'Reset to default' }).click();
			await page.getByRole('button', { name: 'Confirm — changes your skin everywhere' }).click();
			await t.toast('Back to the default skin.');
			await t.until(
				async () => (await tiles.locator('.tile-action').allInnerTexts()).join() === 'Apply,Apply,Apply',
				'no tile to read Worn'
			);
		}
	},
	{
		name: 'against the real back end: the history service, a skin file over the limit and an unreadable cape, in their own words',
		needs: 'real',
		async run(t) {
			const page = await realSkins(t);
			// The question names the service; the Settings row names the same one.
			await page.evaluate(() => localStorage.removeItem('ostrel.skins.historyAsked'));
			await page.reload();
			await t.booted();
			await page.locator('.titlebar .tab-btn', { hasText: 'Skins' }).click();
			const question = page.locator('.toast', { hasText: 'Fill "Yours" with the skins you used to wear?' });
			await question.waitFor();
			const ask = (await question.locator('.act').first().innerText()).trim();
			assert.match(ask, /^Ask \S+$/);
			const service = ask.slice('Ask '.length);
			assert.match(await question.locator('.text').innerText(), new RegExp(`so this asks ${service.replace(/\./g, '\\.')} —`));
			await question.getByRole('button', { name: 'No thanks' }).click();
			await question.waitFor({ state: 'detached' });
			await page.locator('.titlebar .tab-btn', { hasText: 'Settings' }).click();
			const row = page.locator('.settings-page .list-row', { hasText: 'Skin history' });
			assert.equal(
				(await row.locator('.row-hint').innerText()).trim(),
				`Fetches the skins you wore from ${service}, a service outside the EU. Sends your player id there, only while this is on.`
			);

			// A dropped PNG far over a skin's size is refused at once, in the words the back end
			// uses for the same file (a drop on the window reaches the back end and gets those).
			await page.locator('.titlebar .tab-btn', { hasText: 'Skins' }).click();
			await page.locator('.skins-view .columns').waitFor();
			const oversized = Buffer.alloc((256 << 10) + 1).toString('base64');
			const refused = await fetch(`${t.server.url}/ipc/skin_import`, {
				method: 'POST',
				headers: { 'content-type': 'application/json', 'x-ostrel-token': t.server.token },
				body: JSON.stringify({ name: 'huge', pngBase64: oversized, variant: 'classic' })
			});
			assert.equal(refused.status, 422);
			const backEnd = (await refused.json()).message;
			assert.equal(backEnd, 'That file is far too big for a skin — skins are a few kilobytes.');
			await page.evaluate(() => {
				const dt = new DataTransfer();
				dt.items.add(new File([new Uint8Array(3 << 20)], 'huge.png', { type: 'image/png' }));
				for (const type of ['dragenter', 'dragover', 'drop']) {
					window.dispatchEvent(new DragEvent(type, { dataTransfer: dt, bubbles: true, cancelable: true }));
				}
			});
			await page.locator('.drop-notice').getByRole('button', { name: 'Add as skin' }).click();
			await t.toast(backEnd);
			assert.equal(t.callsOf('skin_import').length, 0);

			// The cape editor says what is wrong with a file that is no image.
			await openEditor(page);
			await page.locator('.editor input[type=file]').setInputFiles({
				name: 'broken.png',
				mimeType: 'image/png',
				buffer: Buffer.from('this is not a picture')
			});
			await t.toast("That isn't a readable image.");
		}
	},
	{
		name: 'against the real back end: upload, share, gallery pages, adopt, the template and an editor upload',
		needs: 'real',
		async run(t) {
			const page = await realSkins(t);
			const row = page.locator('.skins-view .rows .list-row').first();
			await row.getByRole('button', { name: 'Draw a cape' }).waitFor();
			const toggle = page.getByRole('switch');
			assert.equal(await toggle.isDisabled(), true, 'nothing to share yet');

			const sheet = await capeSheet(64, [200, 60, 120, 255]);
			await row.locator('input[type=file]').setInputFiles({
				name: 'mine.png',
				mimeType: 'image/png',
				buffer: Buffer.from(sheet, 'base64')
			});
			await t.toast('Cape uploaded — Ostrel players see it in game. Share it in the gallery below if you like.');
			const lead = row.locator('canvas.flat[data-kind=cape]');
			await drawn(lead, 5, 8);
			assert.deepEqual((await canvasPixels(lead, [[5, 8]]))[0], [200, 60, 120, 255]);
			await row.getByRole('button', { name: 'Edit my cape' }).waitFor();

			await t.until(async () => !(await toggle.isDisabled()), 'the toggle to be usable');
			await toggle.click();
			await t.toast('Your cape is in the community gallery.');
			assert.equal(await toggle.getAttribute('aria-checked'), 'true');

			await page.getByRole('button', { name: 'Template' }).click();
			await t.toast('Template saved to your Downloads folder — ostrel-cape-template-64x32.png.');

			await page.locator('.skins-view .tab-btn', { hasText: 'Gallery' }).click();
			const tiles = page.locator('.cape-tile');
			await t.until(async () => (await tiles.count()) === 24, '24 gallery tiles');
			const total = REAL_GALLERY + 1;
			await page.getByRole('button', { name: `Load more (24 of ${total})` }).click();
			await t.until(async () => (await tiles.count()) === total, 'the whole gallery');
			assert.equal(await page.getByRole('button', { name: /^Load more/ }).count(), 0);

			const other = tiles.filter({ has: page.locator('.tile-name', { hasText: /^Wearer_3$/ }) });
			await other.locator('img.thumb').waitFor();
			await other.locator('button.face').click();
			await page.locator('.stage-label', { hasText: "Wearer_3's cape — preview" }).waitFor();
			await other.getByRole('button', { name: 'Apply' }).click();
			await other.getByRole('button', { name: 'Confirm — replaces your own cape' }).click();
			await t.toast("You're wearing Wearer_3's cape now.");

			await page.locator('.skins-view .tab-btn', { hasText: 'Yours' }).click();
			await openEditor(page);
			await clickCell(page, 5, 5);
			const uploads = t.callsOf('cape_upload').length;
			await page.getByRole('button', { name: 'Upload cape' }).click();
			// The row's upload toast may still show; this one is the editor's own sentence.
			await page.locator('.toasts .toast .text', { hasText: /^Cape uploaded — Ostrel players see it in game\.$/ }).waitFor();
			assert.equal(t.callsOf('cape_upload').length, uploads + 1);
			await page.getByRole('dialog', { name: 'Cape editor' }).waitFor({ state: 'detached' });
		}
	}
];
