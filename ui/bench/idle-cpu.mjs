// The page's processor cost with the Play view open and its glow borders on screen, in Debian's
// Chromium against the stub bridge: first while someone uses the launcher (a pointer move every
// 2 s keeps the glow running), then left alone, then with an empty page (the browser's own floor,
// the baseline). Prints the share of one core that the browser's processes used in each spell of
// SPELL_S seconds.
//   node bench/idle-cpu.mjs            (from ui/, after npm run build)
import { chromium } from 'playwright-core';
import { mkdtemp, readFile, readdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startServer, makeContext } from '../tests/browser/harness.mjs';
import { GUARDED_BROWSER } from '../tests/browser/children.mjs';
import { IDLE_MS } from '../lib/glowPause.js';

const SPELL_S = Number(process.env.SPELL_S ?? 30);
const TICK = 100; // clock ticks per second of /proc's CPU times (USER_HZ on Linux)

async function stat(pid) {
	try {
		const text = await readFile(`/proc/${pid}/stat`, 'utf8');
		const f = text.slice(text.lastIndexOf(')') + 2).split(' ');
		return { ppid: Number(f[1]), cpu: Number(f[11]) + Number(f[12]) };
	} catch {
		return null;
	}
}

// CPU ticks of every process below this one (the browser and its helpers), by pid.
async function descendantTicks() {
	const all = new Map();
	for (const name of await readdir('/proc')) {
		if (!/^\d+$/.test(name)) continue;
		const s = await stat(Number(name));
		if (s) all.set(Number(name), s);
	}
	const out = new Map();
	const under = (pid) => {
		for (let p = all.get(pid)?.ppid; p; p = all.get(p)?.ppid) if (p === process.pid) return true;
		return false;
	};
	for (const [pid, s] of all) if (under(pid)) out.set(pid, s.cpu);
	return out;
}

// The share of one core used over `seconds` while `during` runs every 2 s.
async function spell(seconds, during) {
	const before = await descendantTicks();
	const t0 = performance.now();
	while (performance.now() - t0 < seconds * 1000) {
		await during?.();
		await new Promise((r) => setTimeout(r, 2000));
	}
	const after = await descendantTicks();
	const wall = (performance.now() - t0) / 1000;
	let ticks = 0;
	for (const [pid, cpu] of after) ticks += cpu - (before.get(pid) ?? 0);
	return (ticks / TICK / wall) * 100;
}

const server = await startServer();
const profile = await mkdtemp(path.join(tmpdir(), 'ostrel-bench-chromium-'));
const browser = await chromium.launchPersistentContext(profile, {
	executablePath: GUARDED_BROWSER,
	env: { ...process.env, OSTREL_BROWSER: process.env.CHROMIUM ?? '/usr/bin/chromium' },
	headless: true,
	args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
	viewport: { width: 1200, height: 760 }
});
try {
	const t = makeContext(browser, server);
	const page = await t.open('/', {
		script: {
			get_accounts: { accounts: [{ id: 'a1', name: 'Alex' }], active_id: 'a1' },
			get_settings: { usage_stats: true, last_played: null, import_prompted: true }
		}
	});
	await t.booted();
	await page.locator('[data-view="play"] button.play').waitFor();
	let x = 0;
	const busy = await spell(SPELL_S, () => page.mouse.move(100 + (x = (x + 37) % 400), 300));
	// Left alone: the glow rests once IDLE_MS have passed without input.
	await new Promise((r) => setTimeout(r, IDLE_MS + 2000));
	const resting = await page.locator('.beam-host[data-resting]').count();
	const idle = await spell(SPELL_S);
	// The browser winds down after a busy spell for a while; a second spell shows where it settles.
	const settled = await spell(SPELL_S);
	// The browser's own floor: the same browser showing an empty page.
	await page.goto('about:blank');
	const blank = await spell(SPELL_S);
	console.log(`idle-cpu: Play view, ${SPELL_S} s each, share of one core used by the browser`);
	console.log(`  in use (glow running):           ${busy.toFixed(2)} %`);
	console.log(`  idle (${resting} glow borders at rest):  ${idle.toFixed(2)} %, then ${settled.toFixed(2)} %`);
	console.log(`  empty page (the browser's floor): ${blank.toFixed(2)} %`);
} finally {
	await browser.close();
	await server.close();
}
