// Starts the server under test (the stub, or the real launcher with OSTREL_BIN, which then
// reaches only the fake outside services) and gives each browser test a page wired to it,
// with scripted replies and a call log.
import { createHash } from 'node:crypto';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm, mkdir, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';
import { startStub } from './stub-server.mjs';
import { spawnGuarded, signalGroup } from './children.mjs';

export const RESULTS_DIR = fileURLToPath(new URL('../../test-results/', import.meta.url));

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * The ceiling of every wait for an event (an element, a call, a file): it only ends a test whose
 * event never comes, far above what a loaded two-core machine needs, so slow is never red.
 */
export const WAIT_MS = 300000;

/** The image host of the mod site, allowed by the page's policy for mod icons. */
const MOD_ICON_ORIGIN = 'https://cdn.modrinth.com/';

const sha1 = (text) => createHash('sha1').update(text).digest('hex');

/** The game publisher's version manifest the fakes serve: releases with and without a mod set. */
function versionManifest() {
	const releases = ['26.2', '26.1.2', '26.1.1', '26.1'];
	return {
		latest: { release: '26.2', snapshot: '26.3-snapshot-1' },
		versions: [
			{ id: '26.3-snapshot-1', type: 'snapshot' },
			...releases.map((id) => ({ id, type: 'release' }))
		].map(({ id, type }, i) => {
			const digest = sha1(`description of ${id}`);
			return {
				id,
				type,
				url: `https://piston-meta.mojang.com/v1/packages/${digest}/${id}.json`,
				time: `2026-0${6 - i}-01T10:00:00+00:00`,
				releaseTime: `2026-0${6 - i}-01T10:00:00+00:00`,
				sha1: digest,
				complianceLevel: 1
			};
		})
	};
}

/**
 * The signed-in player of the fake Microsoft, Xbox and Minecraft services; its profile, skins and
 * capes are the fake vendor's and product service's (ostrel-fakes --account), whose profile id
 * this is.
 */
export const FAKE_PLAYER = { id: '0f1e2d3c4b5a69788796a5b4c3d2e1f0', name: 'Steve_Fake' };

/** The Minecraft token the fake sign-in chain issues. */
const FAKE_MC_TOKEN = 'mc-fake-access';

/** How many capes of other players the fake gallery lists. */
export const REAL_GALLERY = 30;

const json = (host, path, value) => ({
	host,
	path,
	headers: { 'Content-Type': 'application/json' },
	body: JSON.stringify(value)
});

/** The sign-in chain's answers: one code exchange, the Xbox tokens, the game token and profile. */
const SIGN_IN_ROUTES = [
	json('login.microsoftonline.com', '/consumers/oauth2/v2.0/token', {
		token_type: 'bearer',
		scope: 'XboxLive.signin offline_access',
		expires_in: 3600,
		access_token: 'EwB-fake-access',
		refresh_token: 'M.R3_BAY.-fake-refresh'
	}),
	json('user.auth.xboxlive.com', '/user/authenticate', {
		IssueInstant: '2026-01-01T00:00:00Z',
		Token: 'xbl-fake-token',
		DisplayClaims: { xui: [{ uhs: '1234567890' }] }
	}),
	json('xsts.auth.xboxlive.com', '/xsts/authorize', {
		Token: 'xsts-fake-token',
		DisplayClaims: { xui: [{ uhs: '1234567890' }] }
	}),
	json('api.minecraftservices.com', '/authentication/login_with_xbox', {
		username: 'fake-username',
		roles: [],
		access_token: FAKE_MC_TOKEN,
		token_type: 'Bearer',
		expires_in: 86400
	}),
	json('api.minecraftservices.com', '/minecraft/profile', { ...FAKE_PLAYER, skins: [], capes: [] })
];

/** The stand-in for the system browser that the sign-in opens. */
const FAKE_OPENER = fileURLToPath(new URL('./fake-opener.mjs', import.meta.url));

/** What the fakes answer; every other address gets their 404. */
const FAKE_ROUTES = [
	...SIGN_IN_ROUTES,
	{
		host: 'piston-meta.mojang.com',
		path: '/mc/game/version_manifest_v2.json',
		headers: { 'Content-Type': 'application/json' },
		body: JSON.stringify(versionManifest())
	}
];

/** The fakes program: $OSTREL_FAKES, else the one in the build tree that holds $OSTREL_BIN. */
function fakesProgram(bin) {
	if (process.env.OSTREL_FAKES) return process.env.OSTREL_FAKES;
	// <build>/src/shell/ostrel -> <build>/tests/fakes/ostrel-fakes
	return path.resolve(path.dirname(bin), '..', '..', 'tests', 'fakes', 'ostrel-fakes');
}

/**
 * Starts the fake outside services (real TLS on 127.0.0.1) and waits for the line that names
 * their config; the launcher pointed at it by OSTREL_TEST_CONFIG reaches no other host.
 */
async function startFakes(program, scratch, { drop = false } = {}) {
	if (!existsSync(program)) {
		throw new Error(
			`no fake outside services at ${program}: build the ostrel-fakes target or set OSTREL_FAKES`
		);
	}
	const routes = path.join(scratch, 'routes.json');
	await writeFile(routes, JSON.stringify(FAKE_ROUTES));
	const extra = JSON.stringify({ opener: FAKE_OPENER });
	// The player's profile, skin uploads and textures, capes and a gallery of other players' capes.
	const account = ['--account', `${FAKE_MC_TOKEN}:${FAKE_PLAYER.name}`, '--gallery', String(REAL_GALLERY)];
	// --drop: the whole test drop with the fake game, for Play on the real back end.
	const more = drop ? ['--drop'] : [];
	const child = spawnGuarded(program, ['--routes', routes, '--config-extra', extra, ...account, ...more], {
		stdio: ['pipe', 'pipe', 'pipe']
	});
	let output = '';
	let exited = null;
	child.on('exit', (code, signal) => (exited = { code, signal }));
	child.on('error', (e) => {
		output += `${e.message}\n`;
		exited ??= { error: e.code ?? e.message };
	});
	child.stderr.on('data', (d) => (output += d));
	const ready = await new Promise((resolve) => {
		let line = '';
		const done = (value) => {
			child.stdout.off('data', onData);
			child.off('exit', onExit);
			child.off('error', onExit);
			resolve(value);
		};
		const onData = (d) => {
			line += d;
			const end = line.indexOf('\n');
			if (end < 0) return;
			try {
				done(JSON.parse(line.slice(0, end)));
			} catch {
				output += line;
				done(null);
			}
		};
		const onExit = () => done(null);
		child.stdout.on('data', onData);
		child.on('exit', onExit);
		child.on('error', onExit);
	});
	// Keep reading so the program never blocks on a full pipe.
	child.stdout.on('data', (d) => (output += d));
	if (!ready || typeof ready.config !== 'string') {
		signalGroup(child, 'SIGKILL');
		throw new Error(
			`${program} did not start${exited ? ` (exited ${JSON.stringify(exited)})` : ''}\n${output}`
		);
	}
	return {
		config: ready.config,
		jdk: ready.jdk ?? null,
		async close() {
			if (exited) return;
			// The fakes serve until their standard input closes.
			child.stdin.end();
			for (let i = 0; i < 50 && !exited; i++) await sleep(100);
			if (!exited) signalGroup(child, 'SIGKILL');
		}
	};
}

/** The environment with no proxy settings, so nothing is sent past the fakes. */
function withoutProxies(env) {
	const out = { ...env };
	for (const key of Object.keys(out)) if (/^(https?|all|no)_proxy$/i.test(key)) delete out[key];
	return out;
}

/**
 * Starts `$OSTREL_BIN --headless` against the fakes and reads the bridge file it writes. With
 * `drop`, the fakes serve the whole test drop and the fake game runs the scenario file in
 * `scenario` (OSTREL_FAKE_GAME_SCENARIO).
 */
async function startReal(bin, { drop = false } = {}) {
	const scratch = await mkdtemp(path.join(tmpdir(), 'ostrel-ui-real-'));
	let fakes;
	try {
		fakes = await startFakes(fakesProgram(bin), scratch, { drop });
	} catch (e) {
		await rm(scratch, { recursive: true, force: true });
		throw e;
	}
	const runtime = path.join(scratch, 'run');
	await mkdir(runtime, { recursive: true, mode: 0o700 });
	const env = {
		...withoutProxies(process.env),
		OSTREL_TEST_CONFIG: fakes.config,
		XDG_RUNTIME_DIR: runtime,
		// Always a throw-away home: the back end under test must never touch a real data folder.
		HOME: scratch,
		XDG_DATA_HOME: path.join(scratch, 'data'),
		XDG_CONFIG_HOME: path.join(scratch, 'config'),
		XDG_CACHE_HOME: path.join(scratch, 'cache')
	};
	const scenario = path.join(scratch, 'game-scenario.txt');
	if (drop) env.OSTREL_FAKE_GAME_SCENARIO = scenario;
	const child = spawnGuarded(bin, ['--headless'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
	let output = '';
	child.stdout.on('data', (d) => (output += d));
	child.stderr.on('data', (d) => (output += d));
	let exited = null;
	child.on('exit', (code, signal) => (exited = { code, signal }));
	const file = path.join(runtime, 'ostrel', 'bridge.json');
	let bridge = null;
	for (const end = Date.now() + WAIT_MS; Date.now() < end && !bridge && !exited; ) {
		try {
			const b = JSON.parse(await readFile(file, 'utf8'));
			if (b && typeof b.url === 'string' && typeof b.token === 'string') bridge = b;
		} catch {
			await sleep(100);
		}
	}
	if (!bridge) {
		signalGroup(child, 'SIGKILL');
		await fakes.close();
		throw new Error(
			`${bin} --headless wrote no bridge file at ${file}${exited ? ` (exited ${JSON.stringify(exited)})` : ''}\n${output}`
		);
	}
	return {
		kind: 'real',
		// The launcher's data folder, for tests that lay files into it (screenshots).
		dataDir: path.join(scratch, 'data', 'ostrel'),
		// With `drop`: the JDK the fake game runs on (null: none), and its scenario file.
		jdk: fakes.jdk,
		scenario,
		url: bridge.url.replace(/\/$/, ''),
		token: bridge.token,
		emit: null,
		async close() {
			if (!exited) {
				// The whole group: the launcher and any helper it started.
				signalGroup(child, 'SIGTERM');
				for (let i = 0; i < 50 && !exited; i++) await sleep(100);
				if (!exited) signalGroup(child, 'SIGKILL');
			}
			await fakes.close();
			await rm(scratch, { recursive: true, force: true });
		}
	};
}

/** A real back end of a test's own over the test drop (needs $OSTREL_BIN). */
export async function startRealWithDrop() {
	return startReal(process.env.OSTREL_BIN, { drop: true });
}

export async function startServer() {
	const bin = process.env.OSTREL_BIN;
	if (bin) return startReal(bin);
	const stub = await startStub();
	return {
		kind: 'stub',
		url: stub.url,
		token: stub.token,
		backend: stub.backend,
		listeners: stub.listeners,
		emit: async (event, payload) => stub.emit(event, payload),
		close: () => stub.close()
	};
}

function reply(value) {
	if (value && typeof value === 'object' && 'status' in value && 'body' in value) return value;
	return { status: 200, body: value };
}

/** A failure reply in the bridge's form. */
export const rejectWith = (body) => ({ status: 422, body });

/**
 * Makes the per-test context: t.open() loads the page with scripted replies,
 * t.calls logs every command and shell operation the page sent.
 */
export function makeContext(context, server) {
	const t = {
		server,
		browser: context,
		page: null,
		calls: [],
		problems: [],
		consoleErrors: [],
		script: {},

		/** The test's page, wired once: problem watch and the scripted bridge routes. */
		async ensurePage() {
			if (t.page) return t.page;
			const page = (t.page = await context.newPage());
			page.setDefaultTimeout(WAIT_MS);
			page.on('pageerror', (e) => t.problems.push(`page error: ${e.message}`));
			page.on('console', (m) => {
				if (m.type() !== 'error') return;
				const text = m.text();
				t.consoleErrors.push(text);
				if (/Content Security Policy|Refused to/i.test(text)) t.problems.push(`policy: ${text}`);
			});
			page.on('request', (r) => {
				const u = r.url();
				if (u.startsWith(MOD_ICON_ORIGIN)) return; // answered below, never sent out
				if (!u.startsWith(server.url) && !u.startsWith('data:') && !u.startsWith('blob:')) {
					t.problems.push(`request outside the page's origin: ${u}`);
				}
			});
			// Mod icons of the real back end's list point at the mod site's image host, which the
			// page's policy allows: the browser gets a local 404 (the views show the letter square).
			await page.route(
				(u) => u.href.startsWith(MOD_ICON_ORIGIN),
				(route) => route.fulfill({ status: 404, body: '' }).catch(() => {})
			);
			await page.route(
				(u) =>
					u.origin === server.url &&
					(u.pathname.startsWith('/ipc/') || u.pathname.startsWith('/__shell/')),
				(route) => t.handle(route)
			);
			return page;
		},

		async handle(route) {
			const req = route.request();
			const u = new URL(req.url());
			const name = u.pathname.startsWith('/ipc/')
				? u.pathname.slice(5)
				: `__shell/${u.pathname.slice(9)}`;
			let args = null;
			try {
				args = JSON.parse(req.postData() ?? 'null');
			} catch {
				args = req.postData();
			}
			const call = { name, args, token: req.headers()['x-ostrel-token'] ?? null };
			t.calls.push(call);
			let scripted = t.script[name];
			// The real window must never close or shrink while the tests drive it.
			if (scripted === undefined && (name === '__shell/close' || name === '__shell/minimize')) {
				scripted = null;
			}
			if (scripted === undefined) return route.continue();
			let value;
			try {
				value = typeof scripted === 'function' ? await scripted(args, call) : scripted;
			} catch (e) {
				t.problems.push(`script of ${name} threw: ${e?.message ?? e}`);
				value = { status: 500, body: 'script failed' };
			}
			if (value && typeof value === 'object' && typeof value.continueTo === 'string') {
				// Hand the call to the server under test under another command name.
				return route.continue({ url: `${server.url}/ipc/${value.continueTo}` }).catch(() => {});
			}
			const { status, body } = reply(value);
			const raw = body instanceof Uint8Array;
			await route
				.fulfill({
					status,
					headers: { 'content-type': raw ? 'application/octet-stream' : 'application/json' },
					body: raw ? Buffer.from(body) : JSON.stringify(body ?? null)
				})
				.catch(() => {});
		},

		/** Opens the page at path; script maps command names (or "__shell/op") to replies. */
		async open(pathname = '/', { script = {}, reducedMotion = 'no-preference', viewport } = {}) {
			t.script = { ...script };
			const page = await t.ensurePage();
			if (viewport) await page.setViewportSize(viewport);
			await page.emulateMedia({ reducedMotion });
			await page.goto(`${server.url}${pathname}${pathname.includes('?') ? '&' : '?'}token=${server.token}`);
			return page;
		},

		/** Waits until the page has finished booting. */
		async booted() {
			await t.page.locator('.titlebar').waitFor();
			await t.page.waitForFunction(() => !document.querySelector('.boot'));
		},

		/** The calls of one command, optionally matching a predicate. */
		callsOf(name, pred = () => true) {
			return t.calls.filter((c) => c.name === name && pred(c.args));
		},

		/** Polls fn until it returns a truthy value. */
		async until(fn, what, timeout = WAIT_MS) {
			const end = Date.now() + timeout;
			let last;
			while (Date.now() < end) {
				last = await fn();
				if (last) return last;
				await sleep(25);
			}
			throw new Error(`timed out waiting for ${what}`);
		},

		/** Waits for a toast with exactly this text. */
		async toast(text) {
			const loc = t.page.locator('.toasts .toast', { has: t.page.locator('.text', { hasText: text }) });
			await loc.first().waitFor();
			const got = (await loc.first().locator('.text').innerText()).trim();
			if (got !== text) throw new Error(`toast reads ${JSON.stringify(got)}, wanted ${JSON.stringify(text)}`);
			return loc.first();
		}
	};
	return t;
}

/** A PNG of w × h (RGBA, 8 bits); `pixel(x, y)` gives [r, g, b, a] or null for transparent. */
export function pngBytes(w, h, pixel) {
	const raw = Buffer.alloc((w * 4 + 1) * h);
	for (let y = 0; y < h; y++) {
		for (let x = 0; x < w; x++) {
			const c = pixel(x, y);
			if (!c) continue;
			const i = y * (w * 4 + 1) + 1 + x * 4;
			raw[i] = c[0];
			raw[i + 1] = c[1];
			raw[i + 2] = c[2];
			raw[i + 3] = c[3] ?? 255;
		}
	}
	const table = Array.from({ length: 256 }, (_, n) => {
		let c = n;
		for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
		return c >>> 0;
	});
	const crc = (buf) => {
		let c = 0xffffffff;
		for (const b of buf) c = table[(c ^ b) & 0xff] ^ (c >>> 8);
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

/** A w×h RGBA PNG as Base64; pixel(x, y) gives [r, g, b, a] or null for transparent. */
export async function pngOf(w, h, pixel) {
	return pngBytes(w, h, pixel).toString('base64');
}

/** A 64×64 skin PNG (Base64), one colour for the face and another for the hat layer. */
export async function skinPng(face = [200, 150, 100], hat = null) {
	return pngBytes(64, 64, (x, y) => {
		let c = null;
		if (x >= 8 && x < 16 && y >= 8 && y < 16) c = face;
		if (hat && x >= 40 && x < 48 && y >= 8 && y < 12) c = hat;
		return c;
	}).toString('base64');
}
