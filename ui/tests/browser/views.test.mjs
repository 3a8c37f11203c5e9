import assert from 'node:assert/strict';
import path from 'node:path';
import { RESULTS_DIR, WAIT_MS, rejectWith, FAKE_PLAYER } from './harness.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const SIZES = [
	{ width: 1200, height: 760 },
	{ width: 980, height: 640 }
];

const V = (id, extra = {}) => ({
	id,
	is_latest: false,
	installed: false,
	running: false,
	sessions: 0,
	mods_pinned: true,
	...extra
});

/** Accounts that follow sign_in, as the back end's store would. */
function accounts(list = [], active = null) {
	const s = { list: [...list], active };
	return {
		get_accounts: () => ({ accounts: s.list, active_id: s.active }),
		sign_in: () => {
			const acc = { id: 'c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3', name: 'Nova' };
			s.list.push(acc);
			s.active = acc.id;
			return acc;
		},
		get_skin: ''
	};
}

/** A settings store: get_settings answers what set_settings last sent. */
function settingsStore(initial = {}) {
	const s = {
		current: {
			memory_mib: null,
			prefer_vulkan: false,
			usage_stats: false,
			optional_mods: {},
			account_settings: {},
			import_prompted: false,
			last_played: null,
			...initial
		}
	};
	return {
		s,
		script: {
			get_settings: () => s.current,
			set_settings: ({ newSettings }) => ((s.current = newSettings), null)
		}
	};
}

const MODS = [
	{ slug: 'sodium', name: 'Sodium', kind: 'required', default_on: true, channel: 'release', version_number: '0.6.0', blurb: 'Fast renderer.' },
	{ slug: 'lithium', name: 'Lithium', kind: 'required', default_on: true, channel: 'release', version_number: '0.14', blurb: 'Fast logic.' },
	{ slug: 'zoomify', name: 'Zoomify', kind: 'optional', default_on: true, channel: 'release', version_number: '2.14', blurb: 'Zoom in.', page: 'https://modrinth.com/mod/zoomify' },
	{ slug: 'iris', name: 'Iris Shaders', kind: 'optional', default_on: false, channel: 'beta', version_number: '1.8', blurb: 'Shaders.', page: 'https://docs.modrinth.com/iris' },
	{ slug: 'xaeros-minimap', name: '<img src=x onerror="window.injected=1">Minimap', kind: 'optional', default_on: false, channel: 'release', version_number: '24', blurb: '<b>bold</b> blurb', warning: 'Hidden on some servers.' },
	{ slug: 'okzoomer', name: 'Ok Zoomer', kind: 'optional', default_on: false, channel: 'release', version_number: '5', blurb: 'Another zoom.', extra: true }
];
const RULES = [{ mods: ['zoomify', 'okzoomer'], reason: 'Both bind the zoom key.', prefer: 'zoomify' }];

function modsScript(extra = {}) {
	return {
		get_versions: [V('1.21.4', { is_latest: true, installed: true })],
		get_mod_pins: MODS,
		get_mod_conflicts: RULES,
		...extra
	};
}

async function layoutOk(page, what) {
	const r = await page.evaluate(() => {
		const out = { scrollW: document.documentElement.scrollWidth, w: innerWidth, clipped: [] };
		// A text that is cut without an ellipsis is clipped.
		for (const el of document.querySelectorAll('.t-page.shown *')) {
			const cs = getComputedStyle(el);
			if (cs.overflowX !== 'hidden' || cs.textOverflow === 'ellipsis') continue;
			if (el.scrollWidth > el.clientWidth + 1 && el.children.length === 0 && el.textContent.trim())
				out.clipped.push(el.textContent.trim().slice(0, 40));
		}
		return out;
	});
	assert.ok(r.scrollW <= r.w, `${what}: the page is wider than the window (${r.scrollW} > ${r.w})`);
	assert.deepEqual(r.clipped, [], `${what}: clipped texts`);
}

async function shoot(page, name, size) {
	await page.evaluate(() => document.fonts.ready);
	await page.waitForFunction(() => !document.querySelector('.t-page.entering'));
	await page.screenshot({ path: path.join(RESULTS_DIR, `${name}-${size.width}x${size.height}.png`) });
	await layoutOk(page, `${name} at ${size.width}×${size.height}`);
}

/**
 * Pixels of a sticky title's box, once at the top of its scroller and once scrolled so that
 * content passes beneath it: nothing that scrolls may show through (grey levels, 0–255).
 */
async function stickyShowsThrough(page, scroller, title, by, what) {
	const grab = async () => {
		await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
		const box = await page.locator(title).first().boundingBox();
		const png = await page.screenshot({ clip: box });
		return page.evaluate(async (b64) => {
			const img = new Image();
			img.src = `data:image/png;base64,${b64}`;
			await img.decode();
			const c = new OffscreenCanvas(img.width, img.height);
			const g = c.getContext('2d');
			g.drawImage(img, 0, 0);
			const d = g.getImageData(0, 0, img.width, img.height).data;
			return Array.from({ length: d.length / 4 }, (_, i) => Math.round((d[i * 4] + d[i * 4 + 1] + d[i * 4 + 2]) / 3));
		}, png.toString('base64'));
	};
	await page.locator(scroller).first().evaluate((el) => (el.scrollTop = 0));
	const still = await grab();
	await page.locator(scroller).first().evaluate((el, by) => (el.scrollTop = by), by);
	assert.ok((await page.locator(scroller).first().evaluate((el) => el.scrollTop)) >= by / 2, `${what}: it scrolls`);
	const scrolled = await grab();
	let changed = 0;
	for (let i = 0; i < still.length; i++) if (Math.abs(still[i] - scrolled[i]) > 24) changed++;
	assert.ok(changed <= still.length * 0.002, `${what}: ${changed} of ${still.length} pixels change under the title`);
}

const view = (page, id) => page.locator(`.t-page[data-view="${id}"]`);

/** Calls the server under test directly from the page, past any script. */
async function direct(t, name, args = {}) {
	return t.page.evaluate(
		async ([url, token, name, args]) => {
			const r = await fetch(`${url}/ipc/${name}`, {
				method: 'POST',
				headers: { 'content-type': 'application/json', 'x-ostrel-token': token },
				body: JSON.stringify(args)
			});
			return { status: r.status, body: await r.json() };
		},
		[t.server.url, t.server.token, name, args]
	);
}

export default [
	{
		name: 'play: the sign-in hero, the browser wait and its Cancel',
		async run(t) {
			let release;
			const page = await t.open('/', {
				script: {
					...accounts(),
					get_versions: [V('1.21.4', { is_latest: true })],
					sign_in: () => new Promise((resolve) => (release = resolve)),
					cancel_sign_in: () => {
						release(rejectWith({ kind: 'auth', message: 'Microsoft sign-in was cancelled.' }));
						return null;
					}
				}
			});
			await t.booted();
			const hero = view(page, 'play');
			assert.equal((await hero.locator('h1').innerText()).trim(), 'Ready when you are.');
			assert.equal((await hero.locator('.chip').innerText()).trim(), 'A client for Minecraft: Java Edition');
			assert.equal((await hero.locator('.note').innerText()).trim(), 'Opens your browser.');
			await hero.getByRole('button', { name: 'Sign in with Microsoft' }).click();
			const waiting = hero.getByRole('button', { name: 'Waiting for your browser…' });
			await waiting.waitFor();
			assert.equal(await waiting.isDisabled(), true);
			assert.equal(
				(await hero.locator('.note').innerText()).trim(),
				'Finish signing in in the browser window that just opened.'
			);
			await hero.getByRole('button', { name: 'Cancel' }).click();
			await hero.getByRole('button', { name: 'Sign in with Microsoft' }).waitFor();
			assert.equal(t.callsOf('cancel_sign_in').length, 1);
			await sleep(100);
			assert.equal(await page.locator('.toasts .toast').count(), 0, 'a cancelled wait shows no error');
		}
	},
	{
		name: 'play: a sign-in greets the player; the drop picker and the newer-release note',
		async run(t) {
			const page = await t.open('/', {
				script: {
					...accounts(),
					...settingsStore({ usage_stats: true }).script,
					get_versions: [
						V('26.3', { is_latest: true, mods_pinned: false }),
						V('26.2', { installed: true }),
						V('26.1')
					]
				}
			});
			await t.booted();
			const hero = view(page, 'play');
			await hero.getByRole('button', { name: 'Sign in with Microsoft' }).click();
			await t.toast('Signed in as Nova');
			await hero.locator('h1', { hasText: 'Welcome back.' }).waitFor();
			assert.equal((await hero.locator('.sub').innerText()).trim(), '26.2 is installed and ready.');
			const tabs = await hero.locator('.tab-btn').allInnerTexts();
			assert.deepEqual(tabs.map((s) => s.trim()), ['26.2', '26.1']);
			assert.equal(
				(await hero.locator('.note').innerText()).trim(),
				'Minecraft 26.3 just came out — Ostrel will support it with the next launcher update.'
			);
			await hero.locator('.tab-btn', { hasText: '26.1' }).click();
			await hero.locator('h1', { hasText: 'One click from here.' }).waitFor();
			assert.equal(
				(await hero.locator('.sub').innerText()).trim(),
				'The first launch of 26.1 downloads the game and its mods — a few minutes once, instant after that.'
			);
			assert.equal(await hero.getByRole('button', { name: 'Play' }).count(), 1);
		}
	},
	{
		name: 'play: phases and the bar while Play runs, then Running., Stop all and the crash toast',
		needs: 'stub',
		async run(t) {
			let answer;
			let sessions = 0;
			const page = await t.open('/', {
				script: {
					...accounts([{ id: 'a1', name: 'Alex' }], 'a1'),
					...settingsStore({ usage_stats: true }).script,
					get_versions: () => [V('1.21.4', { is_latest: true, installed: true, sessions })],
					play: () => new Promise((resolve) => (answer = resolve)),
					stop_game: () => ((sessions = 0), null)
				},
				reducedMotion: 'reduce'
			});
			await t.booted();
			await t.until(() => t.server.listeners() > 0, 'the event stream');
			const hero = view(page, 'play');
			await hero.getByRole('button', { name: 'Play' }).click();
			const head = hero.locator('.work-head');
			await head.waitFor();
			assert.equal((await head.innerText()).trim(), 'Preparing…');
			assert.equal(await hero.locator('.bar').getAttribute('data-percent'), 'sweep');

			await t.server.emit('setup://phase', 'resolve');
			await t.until(async () => (await head.innerText()).trim() === 'Version', 'the resolve header');
			assert.deepEqual(await hero.locator('.step').evaluateAll((e) => e.map((x) => x.dataset.state)), Array(6).fill('pending'));

			await t.server.emit('setup://phase', 'libraries');
			await t.server.emit('setup://progress', { phase: 'libraries', done_files: 2, total_files: 8, done_bytes: 1048576, total_bytes: 4194304, detail: 'gson-2.11.jar' });
			await t.until(async () => (await head.innerText()).trim() === 'Support files · gson-2.11.jar', 'the libraries header');
			assert.deepEqual(await hero.locator('.step').evaluateAll((e) => e.map((x) => x.dataset.state)), ['done', 'done', 'current', 'pending', 'pending', 'pending']);
			assert.equal(await hero.locator('.bar').getAttribute('data-percent'), '25');
			assert.equal((await hero.locator('.bytes').innerText()).trim(), '1 MB / 4 MB');
			await page.screenshot({ path: path.join(RESULTS_DIR, 'view-play-progress-1200x760.png') });
			await t.server.emit('setup://progress', { phase: 'libraries', done_files: 8, total_files: 8, done_bytes: 4194304, total_bytes: 4194304, detail: 'Done' });
			await t.until(async () => (await hero.locator('.bar').getAttribute('data-percent')) === '100', 'the full bar');
			assert.equal((await head.innerText()).trim(), 'Support files', 'a detail of Done is not shown');
			await t.server.emit('setup://phase', 'ready');
			await t.until(async () => (await head.innerText()).trim() === 'Ready', 'the ready header');
			assert.equal(await hero.locator('.bar').getAttribute('data-percent'), 'sweep');

			sessions = 2;
			answer(4242);
			await hero.locator('h1', { hasText: 'Running.' }).waitFor();
			assert.equal((await hero.locator('.sub').innerText()).trim(), '2 windows of Minecraft 1.21.4 are live. Have fun.');
			assert.equal(await hero.getByRole('button', { name: 'Launch another as Alex' }).count(), 1);
			await t.server.emit('game://log', [
				{ drop_id: '1.21.4', stream: 'stdout', line: '[main] <b>not bold</b>' },
				{ drop_id: '1.21.4', stream: 'stderr', line: 'warning line' }
			]);
			await hero.getByRole('button', { name: 'Show log' }).click();
			const lines = hero.locator('.log-line');
			await t.until(async () => (await lines.count()) === 2, 'two log lines');
			await page.screenshot({ path: path.join(RESULTS_DIR, 'view-play-running-1200x760.png') });
			assert.equal((await lines.first().innerText()).trim(), '[main] <b>not bold</b>');
			assert.equal(await lines.nth(1).evaluate((e) => e.classList.contains('err')), true);
			await hero.locator('.drawer').getByRole('button', { name: 'Hide log' }).click();
			await hero.locator('.drawer').waitFor({ state: 'detached' });

			await hero.getByRole('button', { name: 'Stop all' }).click();
			await t.until(() => t.callsOf('stop_game').length === 1, 'stop_game');
			assert.deepEqual(t.callsOf('stop_game')[0].args, { dropId: '1.21.4' });
			await t.server.emit('game://exit', { drop_id: '1.21.4', code: 0, killed: true, crash_report: null });
			await t.server.emit('game://exit', { drop_id: '1.21.4', code: 0, killed: true, crash_report: null });
			await hero.locator('h1', { hasText: 'Welcome back.' }).waitFor();

			// The crash scenario: the toast with Show log and the open drawer.
			sessions = 1;
			answer = null;
			t.script.play = 4343;
			await hero.getByRole('button', { name: 'Play' }).click();
			await hero.locator('h1', { hasText: 'Running.' }).waitFor();
			sessions = 0;
			await t.server.emit('game://exit', { drop_id: '1.21.4', code: 1, killed: false, crash_report: '/data/crashes/c.txt' });
			const toast = await t.toast('Minecraft 1.21.4 stopped unexpectedly — a crash report was saved to the crashes folder.');
			await hero.locator('.drawer').waitFor();
			await hero.locator('.drawer').getByRole('button', { name: 'Hide log' }).click();
			await hero.locator('.drawer').waitFor({ state: 'detached' });
			await toast.getByRole('button', { name: 'Show log' }).click();
			await hero.locator('.drawer').waitFor();
			await hero.locator('h1', { hasText: 'Welcome back.' }).waitFor();
		}
	},
	{
		name: 'play: the first-start import step, its chips and Import & Play',
		async run(t) {
			const store = settingsStore({ usage_stats: true });
			const page = await t.open('/', {
				script: {
					...accounts([{ id: 'a1', name: 'Alex' }], 'a1'),
					...store.script,
					get_versions: [V('26.2', { is_latest: true })],
					scan_import: {
						has_options: true,
						legacy_options: false,
						has_servers: true,
						server_count: 3,
						active_packs: ['Faithful'],
						worlds: ['New World', 'Skyblock'],
						clients: ['Lunar Client'],
						layouts: [{ client: 'lunar', label: 'Lunar Client', enabled: 5 }]
					},
					import_settings: { drops: ['26.2'], options: true, legacy_options: false, servers: true, packs: 1, worlds: 2, skipped_running: [] },
					import_client_layout: { layout: 'lunar', label: 'Lunar Client', drops: ['26.2'], written: ['fps', 'cps'], kept: [], unmapped: ['a', 'b', 'c', 'd', 'e'], skipped_running: [] },
					play: rejectWith({ kind: 'state', message: 'Close the game first.' })
				}
			});
			await t.booted();
			const hero = view(page, 'play');
			await hero.locator('h1', { hasText: 'Bring your worlds and settings along.' }).waitFor();
			assert.equal(
				(await hero.locator('.sub').innerText()).trim(),
				'Ostrel found your Minecraft settings — the ones Lunar Client uses too. Pick what comes with you; everything else starts fresh.'
			);
			const chips = (await hero.locator('.choice').allInnerTexts()).map((x) => x.trim());
			assert.deepEqual(chips, ['Controls, video & FOV', 'Resource packs (1)', 'Worlds (2)', 'Servers (3)', 'HUD from Lunar Client (5)']);
			const go = hero.getByRole('button', { name: 'Import & Play' });
			for (const c of chips) await hero.locator('.choice', { hasText: c }).click();
			assert.equal(await go.isDisabled(), true, 'every offered choice is off');
			await hero.locator('.choice', { hasText: 'Worlds (2)' }).click();
			await hero.locator('.choice', { hasText: 'HUD from Lunar Client (5)' }).click();
			assert.equal(await go.isDisabled(), false);
			await go.click();
			await t.toast('Brought along controls & video, 1 resource pack, 2 worlds, your servers, 2 HUD widgets from Lunar Client. No Ostrel equivalent for a, b, c +2 more.');
			assert.equal(t.callsOf('set_settings')[0].args.newSettings.import_prompted, true);
			assert.deepEqual(t.callsOf('import_settings')[0].args, { dropId: '26.2', options: false, servers: false, packs: false, worlds: true });
			assert.deepEqual(t.callsOf('import_client_layout')[0].args, { client: 'lunar', dropId: '26.2', overwrite: false });
			await t.toast('Close the game first.');
			assert.equal(t.callsOf('play').length, 1);
			await hero.locator('h1', { hasText: 'One click from here.' }).waitFor();
		}
	},
	{
		name: 'scrolled settings and mods: nothing shows through under the sticky titles',
		async run(t) {
			const many = Array.from({ length: 24 }, (_, i) => ({
				slug: `extra-${i}`,
				name: `Extra mod ${i + 1}`,
				kind: 'optional',
				default_on: i % 2 === 0,
				channel: 'release',
				version_number: '1',
				blurb: 'One more.'
			}));
			const page = await t.open('/', {
				script: {
					...accounts([{ id: 'a1', name: 'Alex' }], 'a1'),
					...settingsStore().script,
					...modsScript({ get_mod_pins: [...MODS, ...many] })
				},
				viewport: { width: 980, height: 640 },
				reducedMotion: 'reduce'
			});
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Settings' }).click();
			await view(page, 'settings').locator('.group-title', { hasText: 'Game settings' }).waitFor();
			const gameTitle = await view(page, 'settings')
				.locator('.group-title', { hasText: 'Game settings' })
				.evaluate((el) => el.getBoundingClientRect().top - el.closest('.settings-page').getBoundingClientRect().top);
			// The "Game settings" title passes right under the view's heading.
			await stickyShowsThrough(page, '.settings-page', '.t-page.shown .view-head', Math.round(gameTitle - 30), 'settings');

			await page.locator('.tab-btn', { hasText: 'Mods' }).click();
			await view(page, 'mods').locator('.col-title').first().waitFor();
			for (const zone of ['available', 'active']) {
				const column = `.t-page.shown .column[data-zone="${zone}"]`;
				await stickyShowsThrough(page, column, `${column} .col-title`, 60, `mods, ${zone}`);
			}
			await page.screenshot({ path: path.join(RESULTS_DIR, 'mods-scrolled-980x640.png') });
		}
	},
	{
		name: 'settings: memory per account, usage statistics and the saved-per-account note',
		async run(t) {
			const store = settingsStore({ memory_mib: 3072 });
			const page = await t.open('/', {
				script: {
					...accounts([{ id: 'a1', name: 'Alex' }, { id: 'b2', name: 'Bea' }], 'a1'),
					...store.script,
					get_versions: [V('1.21.4', { installed: true })]
				}
			});
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Settings' }).click();
			const s = view(page, 'settings');
			const memory = s.locator('.list-row', { hasText: 'Memory' });
			assert.match(await memory.locator('.row-hint').innerText(), /Auto picks a safe amount\. Saved per account\.$/);
			assert.equal(await memory.locator('.seg.on').innerText(), '3 GB', 'the global value while a1 has no override');
			await memory.getByRole('button', { name: '4 GB' }).click();
			await t.until(() => t.callsOf('set_settings').length === 1, 'one save');
			const sent = t.callsOf('set_settings')[0].args.newSettings;
			assert.deepEqual(sent.account_settings, { a1: { memory_mib: 4096, prefer_vulkan: null } });
			assert.equal(sent.memory_mib, 3072, 'the global key stays');
			assert.equal(await memory.locator('.seg.on').innerText(), '4 GB');
			await memory.getByRole('button', { name: 'Auto' }).click();
			await t.until(() => t.callsOf('set_settings').length === 2, 'a second save');
			assert.equal(t.callsOf('set_settings')[1].args.newSettings.account_settings.a1.memory_mib, null);
			assert.equal(await memory.locator('.seg.on').innerText(), '3 GB', 'Auto falls back to the global value');

			const usage = s.locator('.list-row', { hasText: 'Usage statistics' });
			await usage.getByRole('switch').click();
			await t.until(() => t.callsOf('set_settings').length === 3, 'the consent save');
			assert.equal(t.callsOf('set_settings')[2].args.newSettings.usage_stats, true);
			await usage.getByRole('switch').click();
			await t.until(() => t.callsOf('set_settings').length === 4, 'the withdrawal');
			assert.equal(t.callsOf('set_settings')[3].args.newSettings.usage_stats, false);
			assert.equal(store.s.current.usage_stats, false);
		}
	},
	{
		name: 'settings: every group title, the A/B test one included, sits inside its card at the same place',
		async run(t) {
			const store = settingsStore();
			for (const size of SIZES) {
				const page = await t.open('/', {
					viewport: size,
					script: { ...accounts([{ id: 'a1', name: 'Alex' }], 'a1'), ...store.script }
				});
				await t.booted();
				await page.locator('.tab-btn', { hasText: 'Settings' }).click();
				await view(page, 'settings').locator('.group-title', { hasText: 'A/B test' }).waitFor();
				const groups = await page.evaluate(() =>
					[...document.querySelectorAll('[data-view="settings"] .group')].map((card) => {
						const c = card.getBoundingClientRect();
						const title = card.querySelector(':scope > .group-title');
						const r = title.getBoundingClientRect();
						return { title: title.textContent.trim(), top: r.top - c.top, left: r.left - c.left };
					})
				);
				assert.deepEqual(
					groups.map((g) => g.title),
					['Performance', 'FPS Doctor', 'A/B test', 'Game settings', 'Privacy & updates']
				);
				for (const g of groups) {
					assert.deepEqual(
						{ title: g.title, top: g.top, left: g.left },
						{ title: g.title, top: groups[0].top, left: groups[0].left },
						`at ${size.width}×${size.height}`
					);
				}
				assert.ok(groups[0].top > 0, 'the titles stand inside their cards');
			}
		}
	},
	{
		name: 'settings: nothing is saved while the settings could not be read',
		async run(t) {
			const page = await t.open('/', {
				script: {
					...accounts([{ id: 'a1', name: 'Alex' }], 'a1'),
					get_settings: rejectWith({ kind: 'io', message: 'I/O error: denied' }),
					get_versions: [V('1.21.4')]
				}
			});
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Settings' }).click();
			const s = view(page, 'settings');
			await s.getByText("Your settings couldn't be read, so changes aren't saved yet.").waitFor();
			assert.equal(await s.locator('.list-row', { hasText: 'Crash reports' }).getByRole('switch').isDisabled(), true);
			assert.equal(await s.locator('.list-row', { hasText: 'Memory' }).getByRole('button', { name: '4 GB' }).isDisabled(), true);
			assert.equal(t.callsOf('set_settings').length, 0);
			t.script.get_settings = { usage_stats: true, extra_mods: [{ slug: 'kept' }] };
			await s.getByRole('button', { name: 'Try again' }).click();
			await s.getByText("Your settings couldn't be read").waitFor({ state: 'detached' });
			t.script.set_settings = null;
			await s.locator('.list-row', { hasText: 'Crash reports' }).getByRole('switch').click();
			await t.until(() => t.callsOf('set_settings').length === 1, 'a save');
			assert.deepEqual(t.callsOf('set_settings')[0].args.newSettings.extra_mods, [{ slug: 'kept' }]);
		}
	},
	{
		name: 'settings: the update card follows its check, the download progress and the failure',
		needs: 'stub',
		async run(t) {
			let fail;
			const page = await t.open('/', {
				script: {
					...accounts([{ id: 'a1', name: 'Alex' }], 'a1'),
					...settingsStore({ usage_stats: true }).script,
					get_versions: [V('1.21.4')],
					// The offer of the client layer stays away: only the card checks.
					check_update: () => (t.callsOf('check_update').length > 1 ? { version: '0.3.0', notes: '' } : null),
					install_update: () => new Promise((resolve) => (fail = resolve))
				}
			});
			await t.booted();
			await t.until(() => t.server.listeners() > 0, 'the event stream');
			await page.locator('.tab-btn', { hasText: 'Settings' }).click();
			const row = view(page, 'settings').locator('.list-row', { hasText: 'Launcher updates' });
			await row.getByRole('button', { name: 'Check for updates' }).click();
			await row.getByRole('button', { name: 'Update to 0.3.0' }).waitFor();
			assert.equal((await row.locator('.row-hint').innerText()).trim(), 'Version 0.3.0 is ready — updating restarts the launcher.');
			await row.getByRole('button', { name: 'Update to 0.3.0' }).click();
			await row.getByRole('button', { name: 'Updating…' }).waitFor();
			assert.equal((await row.locator('.row-hint').innerText()).trim(), 'Downloading…');
			await t.server.emit('update://progress', { downloaded: 10, total: null });
			await sleep(100);
			assert.equal((await row.locator('.row-hint').innerText()).trim(), 'Downloading…');
			await t.server.emit('update://progress', { downloaded: 5, total: 8 });
			await t.until(async () => (await row.locator('.row-hint').innerText()).trim() === 'Downloading — 63%', 'the percentage');
			fail(rejectWith({ kind: 'state', message: 'Close the game before updating the launcher' }));
			await t.until(
				async () => (await row.locator('.row-hint').innerText()).trim() === "Couldn't check right now — Close the game before updating the launcher",
				'the failure'
			);
			await row.getByRole('button', { name: 'Check for updates' }).waitFor();
		}
	},
	{
		name: 'settings: the A/B test card — shader comparisons, two equal sides, a phase, the deltas',
		needs: 'stub',
		async run(t) {
			const stats = (avg, frames) => ({
				avg_fps: avg, median_fps: 100, one_percent_low_fps: 60, point_one_percent_low_fps: 40,
				p99_frame_ms: 20, stutter_time_pct: 1, frames,
				histogram: [{ label: '8–11 ms', frames, share: 1 }]
			});
			const side = (label, avg, frames) => ({ config: { label }, applied: ['Dynamic FPS off'], stats: stats(avg, frames) });
			let finish;
			const report = {
				id: 1765800000000, drop_id: '26.2', renderer: 'opengl', measure_secs: 60,
				a: side('Current settings', 120.0, 7200), b: side('Shaders off', 131.5, 7150),
				delta: { verdict: 'b_faster', avg_fps_delta: 11.5, avg_fps_uncertainty: 0.8, summary: 'Shaders off is faster than Current settings.' },
				caveats: ['One run per side.']
			};
			const page = await t.open('/', {
				script: {
					...accounts([{ id: 'a1', name: 'Alex' }], 'a1'),
					...settingsStore({ usage_stats: true }).script,
					get_versions: [V('26.2')],
					bench_ab_options: {
						drop_id: '26.2', game_running: false, shader_packs: ['Complementary.zip'],
						current: { vsync: null, max_fps: null, render_distance: null, shaders: null, shader_pack: null, shadow_distance: null },
						bench_world_exists: true, default_measure_secs: 60
					},
					bench_ab_history: [],
					bench_ab_run: () => new Promise((resolve) => (finish = resolve))
				}
			});
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Settings' }).click();
			const card = view(page, 'settings').locator('section.bench');
			const row = (name) => card.locator('.list-row', { hasText: name }).first();
			const seg = (name) => row(name).locator('.segmented .seg');
			await t.until(async () => (await seg('What to compare').count()) > 0, 'the comparisons');
			assert.deepEqual((await seg('What to compare').allInnerTexts()).map((x) => x.trim()),
				['Shaders', 'Shadow distance', 'VSync', 'Render distance']);
			assert.deepEqual((await seg('B · Shaders').allInnerTexts()).map((x) => x.trim()),
				['Current settings', 'Shaders off', 'Complementary']);
			const runButton = row('Compare two setups').getByRole('button');
			await seg('B · Shaders').filter({ hasText: 'Current settings' }).click();
			assert.equal((await row('Compare two setups').locator('.row-hint').innerText()).trim(), 'Pick two different things to compare.');
			assert.ok(await runButton.isDisabled());
			await seg('B · Shaders').filter({ hasText: 'Shaders off' }).click();
			await runButton.click();
			await t.until(async () => typeof finish === 'function', 'the run call');
			await t.server.emit('bench://phase', { phase: 'run_b', detail: 'Run B — Shaders off — is playing…' });
			await t.until(async () => (await runButton.innerText()).trim() === 'Measuring B…', 'the phase on the button');
			finish(report);
			await t.until(async () => (await card.locator('.bench-table').count()) === 1, 'the result table');
			const diffs = (await card.locator('.bench-table td.diff').allInnerTexts()).map((x) => x.trim());
			assert.equal(diffs[0], '+11.5');
			assert.equal(diffs[1], '—');
			assert.equal(diffs[6], '-50');
		}
	},
	{
		name: 'settings: a row whose back end is not built says so, without a command name',
		// Every command of this build has its back end: only the stub can answer "not available".
		needs: 'stub',
		async run(t) {
			const page = await t.open('/', {
				script: {
					...accounts([{ id: 'a1', name: 'Alex' }], 'a1'),
					...settingsStore({ usage_stats: true }).script,
					get_versions: [V('1.21.4')],
					fps_doctor_run: rejectWith({ kind: 'state', message: 'fps_doctor_run is not available in this build of Ostrel yet.' })
				}
			});
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Settings' }).click();
			const row = view(page, 'settings').locator('.list-row', { hasText: 'FPS check' });
			assert.equal((await row.locator('.row-hint').innerText()).trim(), "Finds what's costing you frames.");
			await row.getByRole('button', { name: 'Run check' }).click();
			await t.until(
				async () => (await row.locator('.row-hint').innerText()).trim() === "Couldn't finish the check — This is not available in this build of Ostrel yet.",
				'the failure in the hint'
			);
			const texts = await page.locator('.toasts .toast .text').allInnerTexts();
			assert.ok(texts.every((x) => !/[a-z]+_[a-z]+/.test(x)), `a command name in a toast: ${texts}`);
		}
	},
	{
		name: 'mods: the columns, the arrows, a 60 px drag, a 4 px click and a conflict Keep',
		async run(t) {
			const store = settingsStore({ usage_stats: true, optional_mods: { okzoomer: true } });
			const page = await t.open('/', {
				script: { ...accounts([{ id: 'a1', name: 'Alex' }], 'a1'), ...store.script, ...modsScript() }
			});
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Mods' }).click();
			const m = view(page, 'mods');
			const titles = async () => (await m.locator('.col-title').allInnerTexts()).map((s) => s.trim());
			await m.locator('.mod-row').first().waitFor();
			assert.deepEqual(await titles(), ['Available — 2', 'Active — 4', 'Performance core — always on']);
			// Outside texts are text.
			assert.equal(await page.evaluate(() => window.injected ?? null), null);
			assert.equal((await m.locator('.mod-row[data-slug="xaeros-minimap"] .nm').innerText()).trim(), '<img src=x onerror="window.injected=1">Minimap');
			assert.equal((await m.locator('.mod-row[data-slug="xaeros-minimap"] .mod-sub').innerText()).trim(), '<b>bold</b> blurb');

			// The conflict card and its Keep: one save, the other one off.
			const card = m.locator('.conflict');
			assert.equal((await card.locator('.conflict-title').innerText()).trim(), "Zoomify and Ok Zoomer don't run together");
			assert.equal((await card.locator('.row-hint').innerText()).trim(), 'Both bind the zoom key. Our pick: Zoomify.');
			await card.getByRole('button', { name: 'Keep Zoomify' }).click();
			await t.until(() => t.callsOf('set_settings').length === 1, 'the Keep save');
			assert.deepEqual(t.callsOf('set_settings')[0].args.newSettings.optional_mods, { okzoomer: false });
			await card.waitFor({ state: 'detached' });
			assert.deepEqual(await titles(), ['Available — 3', 'Active — 3', 'Performance core — always on']);

			// A 60 px drag of Iris into the Active column.
			const iris = m.locator('.mod-row[data-slug="iris"]');
			const from = await iris.boundingBox();
			const to = await m.locator('[data-zone="active"]').boundingBox();
			await page.mouse.move(from.x + 40, from.y + from.height / 2);
			await page.mouse.down();
			const x0 = from.x + 40;
			const y0 = from.y + from.height / 2;
			const tx = to.x + 40;
			for (let i = 1; i <= 6; i++) await page.mouse.move(x0 + ((tx - x0) * i) / 6, y0, { steps: 2 });
			await m.page().locator('.ghost').waitFor();
			await page.mouse.up();
			await t.until(() => t.callsOf('set_settings').length === 2, 'the drop save');
			assert.equal(t.callsOf('set_settings')[1].args.newSettings.optional_mods.iris, true);
			assert.ok(tx - x0 >= 60, `the drag covers ${tx - x0} px`);
			await sleep(50);
			assert.equal(await m.locator('.detail').count(), 0, 'a drag opens no detail page');
			assert.deepEqual(await titles(), ['Available — 2', 'Active — 4', 'Performance core — always on']);

			// A press that moves 4 px is a click.
			const zoom = await m.locator('.mod-row[data-slug="zoomify"]').boundingBox();
			await page.mouse.move(zoom.x + 60, zoom.y + 10);
			await page.mouse.down();
			await page.mouse.move(zoom.x + 64, zoom.y + 10);
			await page.mouse.up();
			const detail = m.locator('.detail');
			await detail.waitFor();
			assert.equal(t.callsOf('set_settings').length, 2, 'a click changes nothing');
			assert.equal((await detail.locator('.detail-name').innerText()).trim(), 'Zoomify');
			assert.equal(
				(await detail.locator('.credit').innerText()).trim(),
				'Zoomify · licence on the project page · project page'
			);
			await detail.getByRole('button', { name: 'Open Modrinth page' }).click();
			await t.until(() => t.callsOf('__shell/open_url').length === 1, 'the opener');
			assert.deepEqual(t.callsOf('__shell/open_url')[0].args, { url: 'https://modrinth.com/mod/zoomify' });
			await page.keyboard.press('Escape');
			await detail.waitFor({ state: 'detached' });

			// A subdomain link is not opened.
			await m.locator('.mod-row[data-slug="iris"]').click();
			await detail.getByRole('button', { name: 'Open Modrinth page' }).click();
			await sleep(100);
			assert.equal(t.callsOf('__shell/open_url').length, 1, 'docs.modrinth.com is refused like the opener refuses it');
			await detail.getByRole('button', { name: '← All mods' }).click();

			// The arrows.
			await m.locator('.mod-row[data-slug="iris"]').getByRole('button', { name: 'Deactivate' }).click();
			await t.until(() => t.callsOf('set_settings').length === 3, 'the arrow save');
			assert.equal(t.callsOf('set_settings')[2].args.newSettings.optional_mods.iris, false);
		}
	},
	{
		name: 'mods: with no version list there is no drop: a card says so and Try again brings the list',
		async run(t) {
			const cases = [
				{
					what: 'offline, no copy kept',
					first: rejectWith({ kind: 'http', message: 'Network error: offline' }),
					title: "Couldn't load the Minecraft versions."
				},
				{ what: 'an empty list', first: [], title: 'No Minecraft version to show mods for yet.' }
			];
			for (const c of cases) {
				let versions = c.first;
				const page = await t.open('/', {
					script: {
						...accounts([{ id: 'a1', name: 'Alex' }], 'a1'),
						...settingsStore({ usage_stats: true }).script,
						...modsScript({ get_versions: () => versions })
					},
					reducedMotion: 'reduce'
				});
				await t.booted();
				await page.locator('.tab-btn', { hasText: 'Mods' }).click();
				const m = view(page, 'mods');
				const card = m.locator('.zero', { hasText: c.title });
				await card.waitFor();
				assert.equal(await m.locator('.skeleton, .skel-line, .placeholder').count(), 0, `${c.what}: placeholders`);
				// The other tab has nothing to search without a drop either.
				await m.locator('.tab-btn', { hasText: 'Find new' }).click();
				await card.waitFor();
				await m.locator('.tab-btn', { hasText: 'Your mods' }).click();
				assert.equal(t.callsOf('get_mod_pins').length, 0, `${c.what}: a list asked for without a drop`);

				// Still nothing: the card stays; then the versions come and the list follows.
				const asked = t.callsOf('get_versions').length;
				await card.getByRole('button', { name: 'Try again' }).click();
				await t.until(() => t.callsOf('get_versions').length === asked + 1, `${c.what}: the second read`);
				await card.getByRole('button', { name: 'Try again' }).waitFor();
				versions = [V('1.21.4', { is_latest: true, installed: true })];
				await card.getByRole('button', { name: 'Try again' }).click();
				await m.locator('.mod-row[data-slug="zoomify"]').waitFor();
				await card.waitFor({ state: 'detached' });
				assert.deepEqual(t.callsOf('get_mod_pins').map((x) => x.args), [{ dropId: '1.21.4' }], c.what);
				t.calls.length = 0;
			}
		}
	},
	{
		name: 'mods: one search 350 ms after the last keystroke, Best match, add and remove toasts',
		async run(t) {
			const store = settingsStore({ usage_stats: true });
			const hit = { project_id: 'P1', slug: 'appleskin', title: 'AppleSkin', description: 'Food values.', icon_url: null, downloads: 34500 };
			const page = await t.open('/', {
				script: {
					...accounts([{ id: 'a1', name: 'Alex' }], 'a1'),
					...store.script,
					...modsScript(),
					search_modrinth: ({ query }) => ({ hits: query === '' ? [] : [hit], total: query === '' ? 0 : 1 }),
					add_extra_mod: () => ({ added: [{ slug: 'appleskin' }, { slug: 'cloth-config' }], conflicts: [] }),
					remove_mod: null
				}
			});
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Mods' }).click();
			const m = view(page, 'mods');
			await m.locator('.tab-btn', { hasText: 'Find new' }).click();
			await t.until(() => t.callsOf('search_modrinth').length === 1, 'the first discovery search');
			assert.equal(t.callsOf('search_modrinth')[0].args.sort, 'downloads');
			const field = m.getByPlaceholder('Search mods…');
			await field.pressSequentially('apple', { delay: 40 });
			await t.until(() => t.callsOf('search_modrinth').length === 2, 'the typed search');
			await sleep(400);
			const searches = t.callsOf('search_modrinth');
			assert.equal(searches.length, 2, 'one search for the whole word');
			assert.deepEqual(searches[1].args, { dropId: '1.21.4', query: 'apple', offset: 0, sort: 'relevance', category: null });
			assert.equal(await m.locator('.tab-btn[data-active="true"]', { hasText: 'Best match' }).count(), 1);
			const card = m.locator('.hit[data-slug="appleskin"]');
			await card.waitFor();
			assert.equal((await card.locator('.hit-count').innerText()).trim(), '35K downloads');
			assert.equal((await card.locator('.mod-icon.letter').innerText()).trim(), 'A');
			await card.getByRole('button', { name: 'Add' }).click();
			await t.toast('AppleSkin added (+1 mod it needs)');
			assert.deepEqual(t.callsOf('add_extra_mod')[0].args, { dropId: '1.21.4', hit });

			// Remove from the detail page: two presses on the armed button.
			await m.locator('.tab-btn', { hasText: 'Your mods' }).click();
			await m.locator('.mod-row[data-slug="okzoomer"]').click();
			const detail = m.locator('.detail');
			await detail.getByRole('button', { name: 'Remove' }).click();
			await detail.getByRole('button', { name: 'Confirm — removes it from Ostrel' }).click();
			await t.toast('Ok Zoomer removed');
			assert.deepEqual(t.callsOf('remove_mod')[0].args, { slug: 'okzoomer' });
			await detail.waitFor({ state: 'detached' });

			// The back end's refusal is shown as it is.
			t.script.remove_mod = rejectWith({ kind: 'state', message: "Sodium is part of Ostrel's performance core and can't be removed" });
			await m.locator('.mod-row[data-slug="iris"]').click();
			await detail.getByRole('button', { name: 'Remove' }).click();
			await detail.getByRole('button', { name: 'Confirm — removes it from your list' }).click();
			await t.toast("Sodium is part of Ostrel's performance core and can't be removed");
			assert.equal(await detail.count(), 1, 'a failed remove leaves the page open');
		}
	},
	{
		name: 'real back end: signed out, the hero; settings and a mod drag land in settings.json',
		needs: 'real',
		async run(t) {
			// Only the accounts are scripted: the fakes play no Microsoft sign-in here.
			let page = await t.open('/');
			await t.booted();
			const hero = view(page, 'play');
			await hero.locator('h1', { hasText: 'Ready when you are.' }).waitFor();
			assert.equal(await hero.getByRole('button', { name: 'Sign in with Microsoft' }).count(), 1);

			page = await t.open('/', {
				script: accounts([{ id: 'a1', name: 'Alex' }, { id: 'b2', name: 'Bea' }], 'a1')
			});
			await t.booted();
			await page.locator('.tab-btn', { hasText: 'Settings' }).click();
			const s = view(page, 'settings');
			const memory = s.locator('.list-row', { hasText: 'Memory' });
			await memory.getByRole('button', { name: '6 GB' }).click();
			await t.until(async () => (await direct(t, 'get_settings')).body.account_settings?.a1?.memory_mib === 6144, 'the stored override');
			const usage = s.locator('.list-row', { hasText: 'Usage statistics' });
			await usage.getByRole('switch').click();
			await t.until(async () => (await direct(t, 'get_settings')).body.usage_stats === true, 'the stored consent');
			await usage.getByRole('switch').click();
			await t.until(async () => (await direct(t, 'get_settings')).body.usage_stats === false, 'the stored withdrawal');
			const stored = (await direct(t, 'get_settings')).body;
			assert.equal(stored.memory_mib, null, 'the global memory stays');

			// The Mods view on the real catalogue: counts, then a drag that the back end stores.
			await page.locator('.tab-btn', { hasText: 'Mods' }).click();
			const m = view(page, 'mods');
			await m.locator('.mod-row').first().waitFor();
			const drop = (await m.locator('.head-actions .chip').first().innerText()).trim();
			const pins = (await direct(t, 'get_mod_pins', { dropId: drop })).body;
			const on = (p) => p.kind === 'required' || (stored.optional_mods?.[p.slug] ?? p.default_on);
			const off = pins.filter((p) => p.kind !== 'required' && !on(p));
			const titles = (await m.locator('.col-title').allInnerTexts()).map((x) => x.trim());
			assert.equal(titles[0], `Available — ${off.length}`);
			assert.equal(titles[1], `Active — ${pins.length - off.length}`);
			assert.ok(off.length > 0, 'the catalogue has an inactive optional mod');
			const row = m.locator(`.mod-row[data-slug="${off[0].slug}"]`);
			await row.scrollIntoViewIfNeeded();
			const from = await row.boundingBox();
			const to = await m.locator('[data-zone="active"]').boundingBox();
			await page.mouse.move(from.x + 30, from.y + from.height / 2);
			await page.mouse.down();
			for (let i = 1; i <= 6; i++)
				await page.mouse.move(from.x + 30 + ((to.x + 60 - from.x - 30) * i) / 6, to.y + 60, { steps: 2 });
			await page.mouse.up();
			await t.until(
				async () => (await direct(t, 'get_settings')).body.optional_mods?.[off[0].slug] === true,
				'the stored activation'
			);
			const after = (await direct(t, 'get_settings')).body;
			assert.equal(after.account_settings?.a1?.memory_mib, 6144, 'earlier choices are kept');
		}
	},
	{
		name: 'real back end: a sign-in through the fake browser greets the player; Play answers as it can',
		needs: 'real',
		async run(t) {
			const page = await t.open('/');
			await t.booted();
			const hero = view(page, 'play');
			await hero.getByRole('button', { name: 'Sign in with Microsoft' }).click();
			await t.toast(`Signed in as ${FAKE_PLAYER.name}`);
			await hero.locator('h1', { hasText: 'One click from here.' }).waitFor();
			const who = (await direct(t, 'get_accounts')).body;
			assert.deepEqual(who.accounts, [FAKE_PLAYER]);
			assert.equal(who.active_id, FAKE_PLAYER.id);
			assert.equal((await page.locator('.who-name').innerText()).trim(), FAKE_PLAYER.name);
			// Play on the real back end: whatever it answers reaches the player as a sentence
			// without a command name, and the panel comes back.
			await hero.getByRole('button', { name: 'Play' }).click();
			await page.locator('.toasts .toast[data-kind="error"]').first().waitFor({ timeout: WAIT_MS });
			const texts = await page.locator('.toasts .toast .text').allInnerTexts();
			assert.ok(texts.every((x) => !/\b[a-z]+_[a-z_]+\b/.test(x)), `a command name in a toast: ${texts}`);
			await hero.locator('h1', { hasText: 'One click from here.' }).waitFor();
		}
	},
	{
		name: 'screenshots of the Play, Mods and Settings views at 1200×760 and 980×640',
		async run(t) {
			const script = {
				...accounts([{ id: 'a1', name: 'Notch_Fan_2011' }, { id: 'a2', name: 'Alex' }], 'a1'),
				...settingsStore({ usage_stats: true, memory_mib: 4096 }).script,
				...modsScript({
					get_versions: [V('26.3', { is_latest: true, mods_pinned: false }), V('26.2', { installed: true }), V('26.1')],
					search_modrinth: ({ offset }) => ({
						hits: Array.from({ length: 8 }, (_, i) => ({
							project_id: `p${i}`,
							slug: `hit-${offset + i}`,
							title: ['AppleSkin', 'Mod Menu', 'Continuity', 'Entity Culling', 'Dynamic FPS', 'Better Ping Display', 'Clumps', 'ImmediatelyFast'][i],
							description: 'A longer description of what this mod does, so that the card clips it to two lines at the most.',
							icon_url: null,
							downloads: 1234567 >> i
						})),
						total: 8
					})
				})
			};
			for (const size of SIZES) {
				const page = await t.open('/', { script, viewport: size, reducedMotion: 'reduce' });
				await t.booted();
				await view(page, 'play').locator('h1').waitFor();
				await shoot(page, 'view-play', size);
				await page.locator('.titlebar .tab-btn', { hasText: 'Mods' }).click();
				await view(page, 'mods').locator('.mod-row').first().waitFor();
				await shoot(page, 'view-mods', size);
				await view(page, 'mods').locator('.tab-btn', { hasText: 'Find new' }).click();
				await view(page, 'mods').locator('.hit').first().waitFor();
				await shoot(page, 'view-mods-find', size);
				await view(page, 'mods').locator('.tab-btn', { hasText: 'Your mods' }).click();
				await view(page, 'mods').locator('.mod-row[data-slug="xaeros-minimap"]').click();
				await view(page, 'mods').locator('.detail').waitFor();
				await shoot(page, 'view-mods-detail', size);
				await page.locator('.titlebar .tab-btn', { hasText: 'Settings' }).click();
				await view(page, 'settings').locator('.list-row').first().waitFor();
				await shoot(page, 'view-settings', size);
				await page.evaluate(() => {
					const el = document.querySelector('.settings-page');
					el.scrollTop = el.scrollHeight;
				});
				await shoot(page, 'view-settings-end', size);
			}
		}
	}
];
