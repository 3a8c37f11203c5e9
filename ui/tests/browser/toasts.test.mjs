import assert from 'node:assert/strict';
import path from 'node:path';
import { RESULTS_DIR, WAIT_MS } from './harness.mjs';
import { wardrobeStore } from './skins.test.mjs';

const signedIn = {
	get_accounts: { accounts: [{ id: 'a1', name: 'Alex' }], active_id: 'a1' }
};

const SMALLEST = { width: 980, height: 640 };

/** The boxes of the shown view's main action, the open drawer and every toast. */
function layout(page) {
	return page.evaluate(() => {
		const shown = document.querySelector('.t-page.shown');
		const b = (el) => el.getBoundingClientRect().toJSON();
		return {
			keep: [...shown.querySelectorAll('[data-main-action], [data-keep-clear]')].map((el) => ({
				what: el.className || el.tagName,
				...b(el)
			})),
			toasts: [...document.querySelectorAll('.toasts .toast')].map(b)
		};
	});
}

/** Every toast stays in the window and meets none of the boxes the view keeps clear. */
async function assertClear(page, what, { keep = 1, toasts = 2 } = {}) {
	await page.waitForFunction(() => !document.querySelector('.t-page.entering, .t-page.leaving'));
	// The stack is placed after the layout it measures.
	await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
	await page.screenshot({ path: path.join(RESULTS_DIR, `toasts-${what}-${SMALLEST.width}x${SMALLEST.height}.png`) });
	const l = await layout(page);
	assert.ok(l.keep.length >= keep, `${what}: ${l.keep.length} kept boxes`);
	assert.ok(l.toasts.length >= toasts, `${what}: ${l.toasts.length} toasts`);
	for (const t of l.toasts) {
		assert.ok(t.left >= 0 && t.right <= SMALLEST.width && t.top >= 52 && t.bottom <= SMALLEST.height, `${what}: a toast ${JSON.stringify(t)} leaves the window`);
		for (const k of l.keep) {
			const apart = t.right <= k.left || t.left >= k.right || t.bottom <= k.top || t.top >= k.bottom;
			assert.ok(apart, `${what}: a toast ${JSON.stringify(t)} meets ${JSON.stringify(k)}`);
		}
	}
}

/**
 * The controls a player can reach under a toast: points of every toast, 4 px apart, whose topmost
 * element below the toasts layer is a control (or inside one). Marked boxes count as controls.
 */
function coveredControls(page) {
	return page.evaluate(() => {
		const CONTROL =
			'button, a[href], input, select, textarea, label, summary, canvas, [role="button"], [role="switch"], ' +
			'[role="slider"], [role="tab"], [role="menuitem"], [tabindex]:not([tabindex="-1"]), ' +
			'[contenteditable="true"], [data-main-action], [data-keep-clear]';
		const layer = document.querySelector('.toasts');
		const hits = new Set();
		for (const t of document.querySelectorAll('.toasts .toast')) {
			const r = t.getBoundingClientRect();
			for (let y = Math.ceil(r.top); y < r.bottom; y += 4) {
				for (let x = Math.ceil(r.left); x < r.right; x += 4) {
					const under = document.elementsFromPoint(x, y).find((el) => !layer.contains(el));
					const control = under?.closest(CONTROL);
					if (!control || control.closest('.titlebar')) continue;
					const name = (control.getAttribute('aria-label') || control.textContent || '').trim().replace(/\s+/g, ' ');
					hits.add(`${control.tagName.toLowerCase()} "${name.slice(0, 40)}"`);
				}
			}
		}
		return [...hits];
	});
}

/** Waits until the toasts stand still: two looks two frames apart find them at the same place. */
async function settledToasts(page) {
	let last = null;
	for (;;) {
		await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
		const now = JSON.stringify(
			await page.evaluate(() => [...document.querySelectorAll('.toasts .toast, .t-page.shown, .overlay')].map((el) => el.getBoundingClientRect()))
		);
		if (now === last) return;
		last = now;
	}
}

/** Two sticky toasts with actions: the update offer and the usage-stats question. */
const QUESTIONS = {
	check_update: { version: '0.3.0', notes: '' },
	get_skin: ''
};

export default [
	{
		name: 'at 980×640 no toast meets the main action of a view or the open log drawer',
		async run(t) {
			const accounts = { get_accounts: { accounts: [{ id: 'a1', name: 'Alex' }], active_id: 'a1' } };
			const settings = { usage_stats: null, skin_history_lookup: false, last_played: null, import_prompted: false };
			const scan = {
				has_options: true,
				legacy_options: false,
				has_servers: true,
				server_count: 3,
				active_packs: ['Faithful'],
				worlds: ['New World', 'Skyblock'],
				clients: ['Lunar Client'],
				layouts: [{ client: 'lunar', label: 'Lunar Client', enabled: 5 }]
			};
			const version = { id: '26.2', is_latest: true, installed: false, running: false, sessions: 0, mods_pinned: true };
			let sessions = 0;
			const script = {
				...accounts,
				...QUESTIONS,
				get_settings: () => ({ ...settings }),
				set_settings: null,
				get_versions: () => [{ ...version, installed: sessions > 0, running: sessions > 0, sessions }],
				scan_import: scan,
				play: () => ((sessions = 1), 4242),
				stop_game: null
			};
			const page = await t.open('/', { script, viewport: SMALLEST, reducedMotion: 'reduce' });
			await page.evaluate(() => localStorage.setItem('ostrel.skins.historyAsked', 'true'));
			await t.booted();
			const hero = page.locator('[data-view="play"]');
			await hero.locator('h1', { hasText: 'Bring your worlds and settings along.' }).waitFor();
			await t.toast('Ostrel 0.3.0 is available.');
			await t.toast('Share usage stats to help improve Ostrel?');
			await assertClear(page, 'play-import');

			// Ready to play, then running with the log drawer open.
			await hero.getByRole('button', { name: 'Start fresh' }).click();
			await hero.locator('h1', { hasText: 'Running.' }).waitFor();
			await hero.getByRole('button', { name: 'Show log' }).click();
			await hero.locator('.drawer').waitFor();
			// Measured once the drawer has slid fully open.
			await page.waitForFunction(() => document.querySelector('.drawer').getAnimations().length === 0, null, { timeout: WAIT_MS });
			await assertClear(page, 'play-running-log', { keep: 2 });

			await page.locator('.tab-nav').getByText('Skins', { exact: true }).click();
			await page.locator('[data-view="skins"] .under-stage').waitFor();
			await assertClear(page, 'skins');
		}
	},

	{
		name: 'the usage-stats and skin-history questions cover no control of a view or the cape editor at 1200×760 and 980×640',
		async run(t) {
			const store = await wardrobeStore();
			const script = {
				...store.script,
				get_settings: { usage_stats: null, skin_history_lookup: false, last_played: '26.2', import_prompted: true },
				set_settings: null,
				get_versions: [{ id: '26.2', is_latest: true, installed: true, running: false, sessions: 0, mods_pinned: true }],
				bench_ab_options: {
					drop_id: '26.2',
					game_running: false,
					shader_packs: ['Complementary.zip'],
					current: { vsync: null, max_fps: null, render_distance: null, shaders: null, shader_pack: null, shadow_distance: null },
					bench_world_exists: true,
					default_measure_secs: 60
				},
				bench_ab_history: [],
				get_mod_pins: ['sodium', 'lithium', 'zoomify', 'iris', 'modmenu', 'entityculling'].map((slug, i) => ({
					slug,
					name: slug,
					kind: i < 2 ? 'required' : 'optional',
					default_on: i % 2 === 0,
					channel: 'release',
					version_number: '1.0',
					blurb: 'A mod.'
				})),
				get_mod_conflicts: []
			};
			for (const size of [
				{ width: 1200, height: 760 },
				{ width: 980, height: 640 }
			]) {
				const page = await t.open('/', { script, viewport: size, reducedMotion: 'reduce' });
				await page.evaluate(() => localStorage.clear());
				await t.open('/', { script, viewport: size, reducedMotion: 'reduce' });
				await t.booted();
				const covered = [];
				const look = async (what) => {
					await page.waitForFunction(() => !document.querySelector('.t-page.entering, .t-page.leaving'));
					await settledToasts(page);
					const hits = await coveredControls(page);
					if (hits.length) covered.push(`${what} at ${size.width}×${size.height}: ${hits.join(', ')}`);
				};
				await page.locator('.tab-btn', { hasText: 'Skins' }).click();
				await page.locator('.skins-view .skin-tile').first().waitFor();
				await t.toast('Share usage stats to help improve Ostrel?');
				await page.locator('.toasts .toast', { hasText: 'Fill "Yours"' }).waitFor();
				await look('skins');
				await page.screenshot({ path: path.join(RESULTS_DIR, `toasts-questions-skins-${size.width}x${size.height}.png`) });

				// Settings, at its top and scrolled through its rows.
				await page.locator('.tab-btn', { hasText: 'Settings' }).click();
				const scroller = page.locator('.t-page[data-view="settings"]');
				await page.locator('.t-page[data-view="settings"] .list-row', { hasText: 'FPS check' }).waitFor();
				const scrollers = () =>
					page.evaluate(() =>
						[...document.querySelectorAll('.t-page.shown, .t-page.shown *')].filter(
							(el) => el.scrollHeight > el.clientHeight + 4 && /auto|scroll/.test(getComputedStyle(el).overflowY)
						).length
					);
				assert.ok((await scrollers()) > 0, 'the settings scroll');
				for (let step = 0; ; step++) {
					await look(`settings scrolled ${step * 200}px`);
					const more = await scroller.evaluate((root, by) => {
						const el = [root, ...root.querySelectorAll('*')].find(
							(e) => e.scrollHeight > e.clientHeight + 4 && /auto|scroll/.test(getComputedStyle(e).overflowY)
						);
						const before = el.scrollTop;
						el.scrollTop = before + by;
						return el.scrollTop > before;
					}, 200);
					if (!more) break;
				}
				await page.screenshot({ path: path.join(RESULTS_DIR, `toasts-questions-settings-${size.width}x${size.height}.png`) });

				await page.locator('.tab-btn', { hasText: 'Mods' }).click();
				await page.locator('.t-page[data-view="mods"] .mod-row').first().waitFor();
				await look('mods');
				await page.locator('.tab-btn', { hasText: 'Play' }).click();
				await page.locator('[data-view="play"] h1').waitFor();
				await look('play');

				await page.locator('.tab-btn', { hasText: 'Skins' }).click();
				await page.locator('.skins-view').getByRole('button', { name: /^(Edit my cape|Draw a cape)$/ }).first().click();
				await page.getByRole('dialog', { name: 'Cape editor' }).waitFor();
				await page.waitForFunction(() => /×/.test(document.querySelector('.editor .status')?.textContent ?? ''));
				await look('the cape editor');
				await page.screenshot({ path: path.join(RESULTS_DIR, `toasts-questions-editor-${size.width}x${size.height}.png`) });
				assert.equal(await page.locator('.toasts .toast').count(), 2, `both questions stay at ${size.width}×${size.height}`);
				assert.deepEqual(covered, []);
			}
		}
	},
	{
		name: 'the first sign-in toast and both questions leave the Play button free',
		async run(t) {
			const s = { accounts: [], activeId: null };
			const script = {
				get_settings: { usage_stats: null, skin_history_lookup: false, last_played: null },
				get_accounts: () => ({ accounts: s.accounts, active_id: s.activeId }),
				sign_in: () => {
					const acc = { id: 'c3', name: 'Nova_Builder' };
					s.accounts.push(acc);
					s.activeId = acc.id;
					return acc;
				}
			};
			for (const size of [
				{ width: 980, height: 640 },
				{ width: 1200, height: 760 }
			]) {
				s.accounts = [];
				s.activeId = null;
				const page = await t.open('/', { script, viewport: size, reducedMotion: 'reduce' });
				await page.evaluate(() => localStorage.clear());
				await t.open('/', { script, viewport: size, reducedMotion: 'reduce' });
				await t.booted();
				await page.getByRole('button', { name: 'Sign in with Microsoft' }).click();
				await t.toast('Signed in as Nova_Builder');
				// The Skins view asks its question once it has seen the account.
				await page.locator('.tab-nav').getByText('Skins', { exact: true }).click();
				await page.locator('.toasts .toast', { hasText: 'Fill "Yours"' }).waitFor({ timeout: WAIT_MS });
				await page.locator('.tab-nav').getByText('Play', { exact: true }).click();
				await page.locator('.toasts .toast', { hasText: 'Share usage stats' }).waitFor({ timeout: WAIT_MS });
				const play = page.locator('[data-view="play"]').getByRole('button', { name: 'Play', exact: true });
				await play.waitFor();
				await page.waitForFunction(() => !document.querySelector('.t-page.entering, .t-page.leaving'));
				await page.screenshot({
					path: path.join(RESULTS_DIR, `toasts-first-sign-in-${size.width}x${size.height}.png`)
				});
				const boxes = await page.evaluate(() => {
					const b = (el) => el.getBoundingClientRect().toJSON();
					const button = [...document.querySelectorAll('[data-view="play"] button')].find(
						(el) => el.textContent.trim() === 'Play'
					);
					return { play: b(button), toasts: [...document.querySelectorAll('.toasts .toast')].map(b) };
				});
				// The two questions stay until answered; the sign-in toast may have timed out by now.
				assert.ok(boxes.toasts.length >= 2, `the questions at ${size.width}: ${boxes.toasts.length}`);
				for (const box of boxes.toasts) {
					const apart =
						box.right <= boxes.play.left ||
						box.left >= boxes.play.right ||
						box.bottom <= boxes.play.top ||
						box.top >= boxes.play.bottom;
					assert.ok(
						apart,
						`a toast ${JSON.stringify(box)} covers Play ${JSON.stringify(boxes.play)} at ${size.width}×${size.height}`
					);
				}
			}
		}
	},
	{
		name: 'a toast with actions stays on a click of its text and goes with its choice',
		async run(t) {
			const page = await t.open('/', {
				script: { ...signedIn, get_settings: { usage_stats: null, last_played: null }, set_settings: null },
				// Toasts leave at once, so a count right after a click is the settled one.
				reducedMotion: 'reduce'
			});
			await t.booted();
			const ask = await t.toast('Share usage stats to help improve Ostrel?');
			assert.equal(await page.locator('.toasts').getAttribute('role'), 'status');
			assert.equal(await ask.locator('.dot').count(), 0, 'info toasts have no dot');
			assert.deepEqual(
				await ask.locator('button').evaluateAll((b) => b.map((x) => x.textContent.trim())),
				['Share', 'No thanks', '×']
			);
			await ask.locator('.text').click();
			assert.equal(await page.locator('.toasts .toast').count(), 1, 'clicking the text keeps it');
			await ask.getByRole('button', { name: 'No thanks' }).click();
			const done = await t.toast('Usage stats stay off.');
			assert.equal(await done.getAttribute('data-kind'), 'success');
			await t.until(async () => (await page.locator('.toasts .toast').count()) === 1, 'the question to leave');
			const saved = t.callsOf('set_settings');
			assert.equal(saved.length, 1);
			assert.equal(saved[0].args.newSettings.usage_stats, false);
			// A toast without an action goes away on a click anywhere on it.
			assert.equal(await done.getAttribute('title'), 'Dismiss');
			await done.click({ position: { x: 5, y: 5 } });
			await page.locator('.toasts .toast').waitFor({ state: 'detached' });
		}
	},
	{
		name: 'the update offer is dismissed only by ×; installing shows its progress toast',
		async run(t) {
			let finish;
			const page = await t.open('/', {
				script: {
					...signedIn,
					get_settings: { usage_stats: true },
					check_update: { version: '0.3.0', notes: 'Faster starts.' },
					install_update: () => new Promise((r) => (finish = r))
				},
				reducedMotion: 'reduce'
			});
			await t.booted();
			let offer = await t.toast('Ostrel 0.3.0 is available.');
			await offer.locator('.text').click();
			await page.getByRole('button', { name: 'Dismiss' }).click();
			await offer.waitFor({ state: 'detached' });

			// Offered again on the next page load, this time taken.
			await t.open('/', { script: t.script, reducedMotion: 'reduce' });
			await t.booted();
			offer = await t.toast('Ostrel 0.3.0 is available.');
			await offer.getByRole('button', { name: 'Update & restart' }).click();
			await t.toast('Downloading Ostrel 0.3.0…');
			await t.until(() => t.callsOf('install_update').length === 1, 'install_update');
			if (t.server.emit) {
				await t.server.emit('update://progress', { downloaded: 3, total: 4 });
				await t.toast('Downloading Ostrel 0.3.0… 75%');
			}
			finish?.({ status: 422, body: { kind: 'http', message: 'Network error: reset' } });
			await t.toast("Couldn't reach the internet — check your connection.");
			await t.until(
				async () => (await page.locator('.toasts .toast').count()) === 1,
				'the progress toast to go'
			);
		}
	},
	{
		name: 'game events from the back end become toasts with Show log',
		needs: 'stub',
		async run(t) {
			const page = await t.open('/', {
				script: { ...signedIn, get_settings: { usage_stats: true } },
				reducedMotion: 'reduce'
			});
			await t.booted();
			await t.until(() => t.server.listeners() > 0, 'the event stream');
			await t.server.emit('game://crashed', '1.21.4');
			const crash = await t.toast('Minecraft 1.21.4 stopped unexpectedly — if it hangs, use Stop.');
			assert.equal(await crash.getAttribute('data-kind'), 'error');
			await crash.getByRole('button', { name: 'Show log' }).click();
			assert.equal(await page.locator('.toasts .toast').count(), 1, 'Show log keeps the toast');
			await t.server.emit('game://exit', {
				drop_id: '1.21.4',
				code: -1,
				killed: false,
				crash_report: '/data/crashes/crash-1-1.21.4.json'
			});
			await t.toast(
				'Minecraft 1.21.4 stopped unexpectedly — a crash report was saved to the crashes folder.'
			);
			// Oldest first.
			const order = await page.locator('.toasts .toast .text').allInnerTexts();
			assert.equal(order.length, 2);
			assert.match(order[0], /if it hangs/);
			await t.server.emit('game://exit', { drop_id: '1.21.4', code: 0, killed: false, crash_report: null });
			await t.server.emit('game://exit', { drop_id: '1.21.4', code: 1, killed: true, crash_report: null });
			await t.server.emit('game://exit', { drop_id: '1.21.1', code: 137, killed: false, crash_report: null });
			await t.toast('Minecraft 1.21.1 stopped unexpectedly.');
			assert.equal(await page.locator('.toasts .toast').count(), 3);
			await crash.getByRole('button', { name: 'Dismiss' }).click();
			await t.until(async () => (await page.locator('.toasts .toast').count()) === 2, 'dismissal');
		}
	}
];
