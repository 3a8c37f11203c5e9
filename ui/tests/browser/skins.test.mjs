import assert from 'node:assert/strict';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { RESULTS_DIR, pngOf, skinPng, rejectWith } from './harness.mjs';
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
	const alex = await skinPng([90, 200, 90]);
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

export default [
	{
		name: 'screenshots of the view, the gallery and the editor at 1200×760 and 980×640',
		async run(t) {
			const store = await wardrobeStore({ total: 30 });
			for (const size of SIZES) {
				const page = await openSkins(t, store, { viewport: size });
				await page.evaluate(() => document.fonts.ready);
				await page.waitForFunction(() => !document.querySelector('.t-page.entering'));
				await page.waitForFunction(() => document.querySelector('.skins-view .stage [data-ready], .skins-view .fail, .skins-view .flat-stage'));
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
	}
];
