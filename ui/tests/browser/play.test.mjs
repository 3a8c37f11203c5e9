// Play end to end on the real back end: `ostrel --headless` over the fakes serving the whole test
// drop, the fake sign-in through the fake browser, the pipeline's phases and bar, the fake game
// running and stopped, then its crash scenario with the toast and the log drawer.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { RESULTS_DIR, FAKE_PLAYER, WAIT_MS, makeContext, startRealWithDrop } from './harness.mjs';

const DROP = '26.1';
const NO_JDK = 'skipped: no JDK ≥ 24';

const view = (page, id) => page.locator(`.t-page[data-view="${id}"]`);

/** The fake game's scenarios: a game that starts and waits to be stopped, and one that crashes. */
const RUNS = [
	'out [00:00:00] [main/INFO]: (Minecraft) Setting user: ' + FAKE_PLAYER.name,
	'startup 1.5',
	'hang'
];
const CRASHES = ['out [00:00:00] [main/INFO]: (Minecraft) Setting user: ' + FAKE_PLAYER.name, 'crash', 'exit 1'];

const scenario = (server, lines) => writeFile(server.scenario, lines.join('\n') + '\n');

/**
 * Output on both streams: stdout lines 10 ms apart hold stdout's batch open while the one stderr
 * line among them is sent on its own; the game then waits to be stopped.
 */
const BOTH_STREAMS = [
	'out order 1',
	...Array.from({ length: 29 }, (_, i) => ['sleep 10', i === 5 ? 'err order err' : `out order ${i + 2}`]).flat(),
	'out order end',
	'hang'
];

/** Calls a command of the launcher's bridge directly, as ostrel-ipc would. */
async function bridgeCall(server, name, args = {}) {
	const res = await fetch(`${server.url}/ipc/${name}`, {
		method: 'POST',
		headers: { 'content-type': 'application/json', 'x-ostrel-token': server.token },
		body: JSON.stringify(args)
	});
	const text = await res.text();
	if (res.status !== 200) throw new Error(`${name} answered ${res.status}: ${text}`);
	return text ? JSON.parse(text) : null;
}

/** Records every phase header and bar value the page shows from now on. */
async function watchWork(page) {
	await page.evaluate(() => {
		const seen = (window.__work = { heads: [], percents: [] });
		const look = () => {
			const head = document.querySelector('.work-head')?.textContent?.trim();
			if (head && seen.heads.at(-1) !== head) seen.heads.push(head);
			const bar = document.querySelector('.bar')?.getAttribute('data-percent');
			if (bar && seen.percents.at(-1) !== bar) seen.percents.push(bar);
		};
		new MutationObserver(look).observe(document.body, {
			subtree: true,
			childList: true,
			characterData: true,
			attributes: true,
			attributeFilter: ['data-percent']
		});
	});
}

export default [
	{
		name: 'Play on the test drop: sign-in, phases and bar, the fake game running, Stop all, a crash',
		needs: 'real',
		ms: 8 * WAIT_MS,
		async run(outer) {
			const server = await startRealWithDrop();
			try {
				if (!server.jdk) {
					console.log(`        ${NO_JDK}`);
					return { skipped: NO_JDK };
				}
				const t = makeContext(outer.browser, server);
				try {
					await scenario(server, RUNS);
					const page = await t.open('/', { reducedMotion: 'reduce' });
					await t.booted();
					const hero = view(page, 'play');
					await hero.locator('h1', { hasText: 'Ready when you are.' }).waitFor();
					assert.equal((await hero.locator('.chip').innerText()).trim(), 'A client for Minecraft: Java Edition');
					assert.equal((await hero.locator('.note').innerText()).trim(), 'Opens your browser.');

					await hero.getByRole('button', { name: 'Sign in with Microsoft' }).click();
					await t.toast(`Signed in as ${FAKE_PLAYER.name}`);
					await hero.locator('h1', { hasText: 'One click from here.' }).waitFor();

					// Play: the header walks the pipeline's phases and the bar fills.
					await watchWork(page);
					await hero.getByRole('button', { name: 'Play' }).click();
					await hero.locator('h1', { hasText: 'Running.' }).waitFor();
					const work = await page.evaluate(() => window.__work);
					const heads = work.heads.map((h) => h.split(' · ')[0]);
					assert.equal(heads.find((h) => h !== 'Preparing…'), 'Version', `the first phase: ${heads}`);
					assert.equal(heads.at(-1), 'Ready', `the last phase: ${heads}`);
					// The phases come in the pipeline's order (some may pass between two looks).
					const order = ['Version', 'Java', 'Game', 'Support files', 'Textures & sounds', 'Mod loader', 'Mods', 'Ready'];
					const ranks = heads.filter((h) => order.includes(h)).map((h) => order.indexOf(h));
					assert.ok(ranks.every((r, i) => i === 0 || r >= ranks[i - 1]), `phases in order: ${heads}`);
					assert.ok(new Set(ranks).size >= 3, `phases between resolve and ready: ${heads}`);
					const numbers = work.percents.filter((p) => p !== 'sweep').map(Number);
					assert.ok(new Set(numbers).size >= 2, `the bar moved: ${work.percents}`);
					assert.ok(numbers.includes(100), `the bar filled: ${work.percents}`);

					assert.equal(
						(await hero.locator('.sub').innerText()).trim(),
						`Minecraft ${DROP} is live. Have fun.`
					);
					const record = path.join(server.dataDir, 'instances', DROP, 'accounts', FAKE_PLAYER.id, 'fake-launch.json');
					await t.until(() => existsSync(record), 'the fake game started');
					assert.equal(await hero.getByRole('button', { name: 'Stop' }).count(), 1);

					// A second session of the same drop: the count, and Stop all.
					await hero.getByRole('button', { name: `Launch another as ${FAKE_PLAYER.name}` }).click();
					await t.until(
						async () => (await hero.locator('.sub').innerText()).trim() === `2 windows of Minecraft ${DROP} are live. Have fun.`,
						'two sessions'
					);
					for (const size of [
						{ width: 1200, height: 760 },
						{ width: 980, height: 640 }
					]) {
						await page.setViewportSize(size);
						await page.screenshot({
							path: path.join(RESULTS_DIR, `view-play-running-real-${size.width}x${size.height}.png`)
						});
					}
					await page.setViewportSize({ width: 1200, height: 760 });

					await hero.getByRole('button', { name: 'Stop all' }).click();
					await hero.locator('h1', { hasText: 'Welcome back.' }).waitFor();

					// Both streams in the drawer in the order the lines were read, as the read-back has them.
					await scenario(server, BOTH_STREAMS);
					await hero.getByRole('button', { name: 'Play' }).click();
					await hero.locator('h1', { hasText: 'Running.' }).waitFor();
					await hero.getByRole('button', { name: 'Show log' }).click();
					const lines = hero.locator('.drawer .log-line');
					await t.until(
						async () => (await lines.allInnerTexts()).filter((l) => l.startsWith('order ')).length === 31,
						'every line of both streams in the drawer'
					);
					const shown = (await lines.allInnerTexts()).filter((l) => l.startsWith('order '));
					const read = (await bridgeCall(server, 'get_game_log'))
						.filter((e) => e.drop_id === DROP && e.line.startsWith('order '))
						.map((e) => e.line);
					assert.deepEqual(shown, read, 'the drawer in reading order');
					assert.equal(await hero.locator('.drawer .log-line.err').innerText(), 'order err');
					await hero.getByRole('button', { name: 'Hide log' }).first().click();
					await hero.getByRole('button', { name: 'Stop' }).click();
					await hero.locator('h1', { hasText: 'Welcome back.' }).waitFor();

					// The crash scenario: the toast with Show log, and the drawer it opens.
					await scenario(server, CRASHES);
					await hero.getByRole('button', { name: 'Play' }).click();
					const toast = await t.toast(
						`Minecraft ${DROP} stopped unexpectedly — a crash report was saved to the crashes folder.`
					);
					const drawer = hero.locator('.drawer');
					await drawer.waitFor();
					await drawer.getByRole('button', { name: 'Hide log' }).click();
					await drawer.waitFor({ state: 'detached' });
					await toast.getByRole('button', { name: 'Show log' }).click();
					await drawer.waitFor();
					await t.until(
						async () => (await drawer.locator('.log-line').allInnerTexts()).some((l) => l.includes('Game crashed!')),
						'the crash line in the drawer'
					);
					await hero.locator('h1', { hasText: 'Welcome back.' }).waitFor();
					if (t.problems.length) throw new Error(t.problems.join('\n'));
				} finally {
					await t.page?.close().catch(() => {});
				}
			} finally {
				await server.close();
			}
		}
	}
];
