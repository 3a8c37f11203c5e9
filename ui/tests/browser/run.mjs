// Runs the browser tests in Debian's Chromium against the stub bridge, or against the
// real launcher when OSTREL_BIN names it. Last line: "browser: N passed, N failed".
import { chromium } from 'playwright-core';
import { mkdtemp, rm, mkdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startServer, makeContext, RESULTS_DIR, WAIT_MS } from './harness.mjs';
import { GUARDED_BROWSER } from './children.mjs';

const FILES = [
	'frame.test.mjs',
	'accounts.test.mjs',
	'errors.test.mjs',
	'toasts.test.mjs',
	'motion.test.mjs',
	'glow.test.mjs',
	'screens.test.mjs',
	'views.test.mjs',
	'screenshots.test.mjs',
	'skins.test.mjs',
	'play.test.mjs'
];
// A test's own ceiling (a test may set `ms`): only for one that hangs, above its waits' ceilings.
const TEST_MS = 4 * WAIT_MS;
const only = process.env.BROWSER_ONLY ? new RegExp(process.env.BROWSER_ONLY) : null;

const tests = [];
for (const f of FILES) {
	const mod = await import(new URL(f, import.meta.url));
	for (const test of mod.default) tests.push({ file: f, ...test });
}

await mkdir(RESULTS_DIR, { recursive: true });
let server;
try {
	server = await startServer();
} catch (e) {
	console.log(`browser: the server under test did not start\n${e?.stack ?? e}`);
	console.log('browser: 0 passed, 1 failed');
	process.exit(1);
}
const profile = await mkdtemp(path.join(tmpdir(), 'ostrel-ui-chromium-'));
const browser = await chromium.launchPersistentContext(profile, {
	// The browser is started through a wrapper that ties it to this process (see children.mjs).
	executablePath: GUARDED_BROWSER,
	env: { ...process.env, OSTREL_BROWSER: process.env.CHROMIUM ?? '/usr/bin/chromium' },
	headless: true,
	args: [
		'--headless',
		'--no-sandbox',
		'--disable-gpu',
		'--disable-background-networking',
		'--disable-component-update',
		'--disable-sync',
		'--no-first-run'
	],
	viewport: { width: 1200, height: 760 }
});
for (const p of browser.pages()) await p.close();

console.log(`browser: server under test is the ${server.kind} bridge at ${server.url}`);
let passed = 0;
let failed = 0;
let skipped = 0;
for (const test of tests) {
	const label = `${test.file.replace('.test.mjs', '')}: ${test.name}`;
	if (only && !only.test(label)) continue;
	if (test.needs === 'stub' && server.kind !== 'stub') {
		skipped++;
		console.log(`  skip  ${label} (needs the stub's event control)`);
		continue;
	}
	if (test.needs === 'real' && server.kind !== 'real') {
		skipped++;
		console.log(`  skip  ${label} (needs the real back end: OSTREL_BIN)`);
		continue;
	}
	const t = makeContext(browser, server);
	let timer;
	const limit = test.ms ?? TEST_MS;
	try {
		// A test may find what it needs missing and answer { skipped: 'why' }.
		const outcome = await Promise.race([
			test.run(t),
			new Promise((_, reject) => {
				timer = setTimeout(() => reject(new Error(`took longer than ${limit} ms`)), limit);
			})
		]);
		if (t.problems.length) throw new Error(t.problems.join('\n'));
		if (outcome?.skipped) {
			skipped++;
			console.log(`  skip  ${label} (${outcome.skipped})`);
			continue;
		}
		passed++;
		console.log(`  ok    ${label}`);
	} catch (e) {
		failed++;
		// The whole message (an assertion's diff can be long), then where it was thrown.
		const message = e instanceof Error ? `${e.name}: ${e.message}` : String(e);
		const where = String(e?.stack ?? '')
			.split('\n')
			.filter((l) => /^\s+at /.test(l))
			.slice(0, 3)
			.map((l) => l.trim());
		console.log(`  FAIL  ${label}\n        ${[...message.split('\n'), ...where].join('\n        ')}`);
	} finally {
		clearTimeout(timer);
		await t.page?.close().catch(() => {});
	}
}

await browser.close().catch(() => {});
await server.close().catch(() => {});
await rm(profile, { recursive: true, force: true });
console.log(`browser: ${passed} passed, ${failed} failed${skipped ? `, ${skipped} skipped` : ''}`);
process.exit(failed ? 1 : 0);
