import path from 'node:path';
import { RESULTS_DIR } from './harness.mjs';
import assert from 'node:assert/strict';

const TABS = [
	['play', 'Play'],
	['mods', 'Mods'],
	['screenshots', 'Screenshots'],
	['skins', 'Skins'],
	['settings', 'Settings']
];

const noAccounts = { get_accounts: { accounts: [], active_id: null } };

export default [
	{
		name: 'boots through the skeleton into the frame with the word mark and five tabs',
		async run(t) {
			let release;
			const gate = new Promise((r) => (release = r));
			const page = await t.open('/', {
				script: {
					...noAccounts,
					get_settings: async () => {
						await gate;
						return { usage_stats: false, last_played: null };
					}
				}
			});
			await page.locator('.boot').waitFor();
			await page.screenshot({ path: path.join(RESULTS_DIR, 'boot-1200x760.png') });
			assert.equal(await page.locator('.boot').getAttribute('aria-hidden'), 'true');
			assert.equal(await page.locator('.view-stack').count(), 0);
			// The tabs already work over the skeleton.
			assert.equal(await page.locator('.tab-btn').count(), 5);
			release();
			await t.booted();
			await page.locator('.view-stack').waitFor();

			assert.equal(await page.title(), 'Ostrel');
			assert.equal(await page.locator('html').getAttribute('lang'), 'en');
			assert.equal((await page.locator('.wordmark').innerText()).trim(), 'OSTREL');
			const tabs = await page.locator('.tab-nav .tab-btn').evaluateAll((els) =>
				els.map((b) => [b.dataset.tabId, b.textContent.trim(), b.dataset.active])
			);
			assert.deepEqual(
				tabs,
				TABS.map(([id, label]) => [id, label, id === 'play' ? 'true' : 'false'])
			);
			// Signed out: no account switcher, only word mark, tabs and window buttons.
			assert.equal(await page.locator('.switcher').count(), 0);
			for (const title of ['Minimize', 'Maximize', 'Close']) {
				assert.equal(await page.getByRole('button', { name: title, exact: true }).count(), 1);
			}
			// One container per view, in tab order; only the shown one is mounted yet.
			const pages = await page.locator('.t-page').evaluateAll((els) =>
				els.map((e) => [e.dataset.view, e.childElementCount])
			);
			assert.deepEqual(pages, TABS.map(([id]) => [id, id === 'play' ? 1 : 0]));
			assert.deepEqual(
				t.callsOf('get_settings').map((c) => c.args),
				[{}]
			);
			assert.ok(t.calls.every((c) => c.token === t.server.token), 'every call carries the token');
		}
	},
	{
		name: 'a tab click switches the view and records nav.view',
		async run(t) {
			const page = await t.open('/', { script: noAccounts });
			await t.booted();
			await page.locator('.tab-btn[data-tab-id="skins"]').click();
			await page.locator('.tab-btn[data-tab-id="skins"][data-active="true"]').waitFor();
			assert.equal(await page.locator('.titlebar .tab-btn[data-active="true"]').count(), 1);
			const nav = () => t.callsOf('analytics_track', (a) => a.name === 'nav.view');
			await t.until(() => nav().length > 0, 'analytics_track');
			assert.deepEqual(nav().map((c) => c.args), [{ name: 'nav.view', props: { view: 'skins' } }]);
			// The shown container is the skins one; after the cross-fade only it is visible.
			await page.waitForFunction(() => !document.querySelector('.t-page.leaving'));
			const visible = await page.locator('.t-page').evaluateAll((els) =>
				els.filter((e) => getComputedStyle(e).visibility !== 'hidden').map((e) => e.dataset.view)
			);
			assert.deepEqual(visible, ['skins']);
			// The pill sits under the active button.
			const [pill, btn] = await Promise.all([
				page.locator('.titlebar .tab-pill').boundingBox(),
				page.locator('.tab-btn[data-tab-id="skins"]').boundingBox()
			]);
			await t.until(
				async () => {
					const p = await page.locator('.titlebar .tab-pill').boundingBox();
					return Math.abs(p.x - btn.x) < 1 && Math.abs(p.width - btn.width) < 1;
				},
				'the pill to reach the active tab'
			);
			assert.ok(pill.height === 30);
			await page.locator('.tab-btn[data-tab-id="play"]').click();
			await t.until(() => nav().length === 2, 'second nav.view');
			assert.deepEqual(nav()[1].args, {
				name: 'nav.view',
				props: { view: 'play' }
			});
		}
	},
	{
		name: 'window buttons and the drag area use the shell operations',
		async run(t) {
			let maximized = false;
			const page = await t.open('/', {
				script: {
					...noAccounts,
					'__shell/is_maximized': () => maximized,
					'__shell/toggle_maximize': () => ((maximized = !maximized), null),
					'__shell/start_dragging': null
				}
			});
			await t.booted();
			await t.until(() => t.callsOf('__shell/is_maximized').length === 1, 'first is_maximized');
			await page.getByRole('button', { name: 'Minimize', exact: true }).click();
			await t.until(() => t.callsOf('__shell/minimize').length === 1, 'minimize');

			await page.getByRole('button', { name: 'Maximize', exact: true }).click();
			await t.until(() => t.callsOf('__shell/toggle_maximize').length === 1, 'toggle_maximize');
			// The state is asked again after a resize notification.
			await page.setViewportSize({ width: 1210, height: 770 });
			await page.getByRole('button', { name: 'Restore', exact: true }).waitFor();
			assert.equal(
				await page.getByRole('button', { name: 'Restore', exact: true }).getAttribute('title'),
				'Restore'
			);

			await page.getByRole('button', { name: 'Close', exact: true }).click();
			await t.until(() => t.callsOf('__shell/close').length === 1, 'close');

			// Pressing on the bar itself drags; pressing on a control does not.
			const bar = await page.locator('.titlebar').boundingBox();
			const left = await page.locator('.side.left').boundingBox();
			await page.mouse.move(left.x + left.width - 20, bar.y + bar.height / 2);
			await page.mouse.down();
			await page.mouse.up();
			await t.until(() => t.callsOf('__shell/start_dragging').length === 1, 'start_dragging');
			const mark = await page.locator('.wordmark').boundingBox();
			await page.mouse.click(mark.x + mark.width / 2, mark.y + mark.height / 2);
			await t.until(() => t.callsOf('__shell/start_dragging').length === 2, 'drag from the word mark');
			await page.locator('.tab-btn[data-tab-id="mods"]').click();
			await page.getByRole('button', { name: 'Minimize', exact: true }).click();
			await t.until(() => t.callsOf('__shell/minimize').length === 2, 'second minimize');
			assert.equal(t.callsOf('__shell/start_dragging').length, 2);
			// A double click on the bar toggles maximize.
			await page.mouse.dblclick(left.x + left.width - 20, bar.y + bar.height / 2);
			await t.until(() => t.callsOf('__shell/toggle_maximize').length === 2, 'double-click maximize');
		}
	},
	{
		name: 'fonts and licence texts come from the page itself',
		async run(t) {
			const page = await t.open('/', { script: noAccounts });
			await t.booted();
			await page.evaluate(() => document.fonts.ready);
			const family = await page.evaluate(() => getComputedStyle(document.body).fontFamily);
			assert.match(family, /^"Inter Variable", Inter/);
			const loaded = await page.evaluate(async () => {
				await document.fonts.load('500 13px "Inter Variable"');
				await document.fonts.load('11px "Roboto Mono"');
				return [
					document.fonts.check('500 13px "Inter Variable"'),
					document.fonts.check('11px "Roboto Mono"'),
					[...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family)
				];
			});
			assert.equal(loaded[0], true);
			assert.equal(loaded[1], true);
			assert.ok(loaded[2].includes('Inter Variable'), `loaded faces: ${loaded[2]}`);
			for (const file of ['/fonts/OFL-Inter.txt', '/fonts/OFL-RobotoMono.txt']) {
				const text = await page.evaluate((f) => fetch(f).then((r) => r.text()), file);
				assert.match(text, /SIL Open Font License, Version 1\.1/);
			}
			assert.equal(
				await page.evaluate(() => getComputedStyle(document.body).backgroundColor),
				'rgb(7, 7, 7)'
			);
		}
	},
	{
		name: 'the showcase route is the empty frame; an unknown route shows the error page',
		async run(t) {
			let page = await t.open('/showcase', { script: noAccounts });
			await t.booted();
			await page.locator('.showcase').waitFor();
			assert.equal(await page.locator('.showcase').evaluate((e) => e.childElementCount), 0);
			assert.equal(await page.locator('.view-stack').count(), 0);
			assert.equal((await page.locator('.wordmark').innerText()).trim(), 'OSTREL');

			page = await t.open('/no/such/page', { script: noAccounts });
			await t.booted();
			await page.locator('.error-page h1').waitFor();
			assert.equal((await page.locator('.error-page h1').innerText()).trim(), '404');
			assert.ok((await page.locator('.error-page p').innerText()).trim().length > 0);
			assert.equal(await page.locator('.tab-btn').count(), 5);
			assert.ok(
				t.consoleErrors.some((l) => l.startsWith('[ostrel] route error 404')),
				`console: ${t.consoleErrors.join(' | ')}`
			);
		}
	}
];
