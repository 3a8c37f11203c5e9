import assert from 'node:assert/strict';
import path from 'node:path';
import { RESULTS_DIR, skinPng, rejectWith } from './harness.mjs';

const SIZES = [
	{ width: 1200, height: 760 },
	{ width: 980, height: 640 }
];

async function checkLayout(page) {
	const r = await page.evaluate(() => {
		const box = (sel) => document.querySelector(sel)?.getBoundingClientRect().toJSON();
		return {
			scrollW: document.documentElement.scrollWidth,
			scrollH: document.documentElement.scrollHeight,
			w: innerWidth,
			h: innerHeight,
			left: box('.side.left'),
			wordmark: box('.wordmark'),
			tabs: box('.tab-nav'),
			right: box('.side.right'),
			who: box('.who'),
			buttons: box('.window-buttons')
		};
	});
	assert.ok(r.scrollW <= r.w && r.scrollH <= r.h, `page overflows: ${JSON.stringify(r)}`);
	assert.ok(r.wordmark.right <= r.tabs.left, 'word mark runs into the tabs');
	assert.ok(r.tabs.right <= r.who.left, 'tabs run into the account switcher');
	assert.ok(r.who.right <= r.buttons.left, 'switcher runs into the window buttons');
	assert.ok(r.buttons.right <= r.w, 'window buttons leave the window');
}

export default [
	{
		name: 'screenshots of the frame at 1200×760 and 980×640',
		async run(t) {
			const skin = await skinPng([180, 120, 80], [60, 40, 30]);
			const script = {
				get_accounts: {
					accounts: [{ id: 'a1', name: 'Notch_Fan_2011' }, { id: 'a2', name: 'Alex' }],
					active_id: 'a1'
				},
				get_settings: { usage_stats: true, last_played: null },
				get_skin: (args) => (args.id === 'a1' ? skin : ''),
				sign_in: rejectWith({ kind: 'http', message: 'Network error: offline' })
			};
			for (const size of SIZES) {
				const page = await t.open('/', { script, viewport: size });
				await t.booted();
				await page.locator('.who canvas').waitFor();
				await page.evaluate(() => document.fonts.ready);
				await page.waitForFunction(() => !document.querySelector('.t-page.entering'));
				await page.screenshot({ path: path.join(RESULTS_DIR, `frame-${size.width}x${size.height}.png`) });
				await checkLayout(page);

				// The open account menu over an error toast, for a look at the floating surfaces.
				await page.locator('.who').click();
				await page.getByRole('menuitem', { name: 'Add account' }).click();
				await t.toast("Couldn't reach the internet — check your connection.");
				await page.locator('.who').click();
				await page.locator('.menu').waitFor();
				await page.evaluate(() => document.querySelector('.out')?.focus());
				await page.locator('.menu-add').hover();
				await page.screenshot({
					path: path.join(RESULTS_DIR, `frame-menu-${size.width}x${size.height}.png`)
				});
				const menu = await page.locator('.menu').boundingBox();
				assert.ok(menu.x >= 0 && menu.x + menu.width <= size.width, 'menu leaves the window');
			}
		}
	}
];
