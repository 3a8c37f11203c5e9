// A small stand-in for the headless bridge: serves the built UI the way the launcher
// does (fallback to /index.html, the content security policy with the inline script's
// hash) and answers the bridge contract with a scripted back end.
//
//   POST /ipc/<name>     command, header x-ostrel-token; 200 result / 422 failure
//   POST /__shell/<op>   shell operation, same convention
//   GET  /events?token=  server-sent events, data {"event", "payload"}
//   POST /__stub/emit    {event, payload}: sends one event (tests only)
//
// Run on its own with `node tests/browser/stub-server.mjs [port]`.
import { createServer } from 'node:http';
import { createHash, randomBytes } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const TYPES = {
	'.html': 'text/html; charset=utf-8',
	'.js': 'text/javascript; charset=utf-8',
	'.css': 'text/css; charset=utf-8',
	'.json': 'application/json',
	'.png': 'image/png',
	'.woff': 'font/woff',
	'.woff2': 'font/woff2',
	'.txt': 'text/plain; charset=utf-8'
};

export const DEFAULT_ROOT = fileURLToPath(new URL('../../../build/', import.meta.url));

/** The policy the launcher applies to its pages, with this page's inline-script hashes. */
export function policyFor(html) {
	const hashes = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map(
		(m) => `'sha256-${createHash('sha256').update(m[1], 'utf8').digest('base64')}'`
	);
	return [
		"default-src 'self'",
		"img-src 'self' data: blob:",
		"media-src 'self'",
		"style-src 'self' 'unsafe-inline'",
		`script-src 'self' ${hashes.join(' ')}`.trim(),
		"connect-src 'self' ipc:",
		"worker-src 'self'",
		"object-src 'none'",
		"base-uri 'self'",
		"form-action 'none'",
		"frame-src 'none'",
		"frame-ancestors 'none'"
	].join('; ');
}

/** The scripted back end: a little state and one answer per command. */
export function createBackend() {
	const state = {
		settings: {
			msa_client_id: null,
			memory_mib: null,
			prefer_vulkan: false,
			discord_presence: true,
			crash_reporting: false,
			usage_stats: false,
			consent_age_16: null,
			skin_history_lookup: false,
			presence_badges: true,
			nv_threaded_opt_off: false,
			nv_prefer_max_pstate: false,
			nv_vsync_force_off: false,
			optional_mods: {},
			extra_mods: [],
			removed_mods: [],
			cosmetics: {},
			cosmetic_friends: [],
			import_prompted: false,
			last_played: null,
			account_settings: {}
		},
		accounts: [],
		activeId: null,
		maximized: false,
		nextAccount: 1
	};
	const fail = (kind, message) => ({ status: 422, body: { kind, message } });
	const commands = {
		get_settings: () => state.settings,
		set_settings: ({ newSettings }) => {
			if (!newSettings || typeof newSettings !== 'object') return fail('state', 'No settings.');
			state.settings = newSettings;
			return null;
		},
		get_versions: () => [
			{ id: '1.21.4', is_latest: true, installed: false, running: false, sessions: 0, mods_pinned: true },
			{ id: '1.21.1', is_latest: false, installed: false, running: false, sessions: 0, mods_pinned: true }
		],
		get_accounts: () => ({
			accounts: state.accounts.map(({ id, name }) => ({ id, name })),
			active_id: state.activeId
		}),
		sign_in: () => {
			const n = state.nextAccount++;
			const acc = { id: `0000000000000000000000000000000${n}`.slice(-32), name: `Player${n}` };
			state.accounts.push(acc);
			state.activeId = acc.id;
			return acc;
		},
		switch_account: ({ id }) => {
			if (!state.accounts.some((a) => a.id === id)) return fail('auth', 'That account is not signed in.');
			state.activeId = id;
			return null;
		},
		sign_out: ({ id }) => {
			state.accounts = state.accounts.filter((a) => a.id !== id);
			if (state.activeId === id) state.activeId = state.accounts[0]?.id ?? null;
			return null;
		},
		get_skin: () => '',
		check_update: () => null,
		analytics_track: () => null,
		analytics_context: () => null
	};
	const shell = {
		minimize: () => null,
		toggle_maximize: () => ((state.maximized = !state.maximized), null),
		close: () => null,
		is_maximized: () => state.maximized,
		start_dragging: () => null,
		app_version: () => '0.2.0',
		open_url: () => null
	};
	return { state, commands, shell };
}

function readBody(req) {
	return new Promise((resolve, reject) => {
		const parts = [];
		req.on('data', (c) => parts.push(c));
		req.on('end', () => resolve(Buffer.concat(parts).toString('utf8')));
		req.on('error', reject);
	});
}

function sendJson(res, status, value) {
	const body = JSON.stringify(value ?? null);
	res.writeHead(status, { 'content-type': 'application/json', 'cache-control': 'no-store' });
	res.end(body);
}

/** Maps a request path to a file of the build the way the launcher does. */
export function lookupKeys(rawPath) {
	let p = rawPath.endsWith('/') ? rawPath.slice(0, -1) : rawPath;
	try {
		p = decodeURIComponent(p);
	} catch {
		// keep the undecoded text
	}
	let name = p === '' ? 'index.html' : p.startsWith('/') ? p.slice(1) : p;
	const key = ('/' + name).replace(/\/+/g, '/');
	return [key, `${key}.html`, `${key}/index.html`, '/index.html'];
}

export async function startStub({ root = DEFAULT_ROOT, port = 0, backend = createBackend() } = {}) {
	const token = randomBytes(16).toString('hex');
	const clients = new Set();
	const rootDir = path.resolve(root);

	async function serveFile(req, res, url) {
		for (const key of lookupKeys(url.pathname)) {
			const file = path.resolve(rootDir, '.' + key);
			if (!file.startsWith(rootDir + path.sep)) continue;
			let data;
			try {
				data = await readFile(file);
			} catch {
				continue;
			}
			const type = TYPES[path.extname(file)] ?? 'application/octet-stream';
			const headers = { 'content-type': type, 'cache-control': 'no-store' };
			if (key.endsWith('.html')) headers['content-security-policy'] = policyFor(data.toString('utf8'));
			res.writeHead(200, headers);
			res.end(data);
			return;
		}
		res.writeHead(500, { 'content-type': 'text/plain' });
		res.end(`asset not found: ${url.pathname.slice(1)}`);
	}

	async function answer(res, table, name, body) {
		let args;
		try {
			args = body === '' ? {} : JSON.parse(body);
		} catch {
			return sendJson(res, 400, 'malformed arguments');
		}
		const fn = Object.hasOwn(table, name) ? table[name] : null;
		if (!fn) return sendJson(res, 422, `Command ${name} not found`);
		let out;
		try {
			out = await fn(args ?? {});
		} catch (e) {
			return sendJson(res, 422, { kind: 'state', message: String(e?.message ?? e) });
		}
		if (out && typeof out === 'object' && 'status' in out && 'body' in out) {
			return sendJson(res, out.status, out.body);
		}
		return sendJson(res, 200, out);
	}

	function emit(event, payload) {
		const line = `data: ${JSON.stringify({ event, payload })}\n\n`;
		for (const c of clients) c.write(line);
	}

	const server = createServer(async (req, res) => {
		const url = new URL(req.url, 'http://127.0.0.1');
		const authed = req.headers['x-ostrel-token'] === token;
		try {
			if (url.pathname.startsWith('/ipc/') || url.pathname.startsWith('/__shell/') || url.pathname.startsWith('/__stub/')) {
				if (req.method !== 'POST') return sendJson(res, 405, 'POST only');
				if (!authed) return sendJson(res, 401, 'bad token');
				const body = await readBody(req);
				if (url.pathname.startsWith('/ipc/')) {
					return answer(res, backend.commands, url.pathname.slice(5), body);
				}
				if (url.pathname.startsWith('/__shell/')) {
					return answer(res, backend.shell, url.pathname.slice(9), body);
				}
				if (url.pathname === '/__stub/emit') {
					const { event, payload } = JSON.parse(body || '{}');
					emit(event, payload);
					return sendJson(res, 200, clients.size);
				}
				return sendJson(res, 404, 'no such stub call');
			}
			if (url.pathname === '/events') {
				if (url.searchParams.get('token') !== token) return sendJson(res, 401, 'bad token');
				res.writeHead(200, {
					'content-type': 'text/event-stream',
					'cache-control': 'no-store',
					connection: 'keep-alive'
				});
				res.write(': hello\n\n');
				clients.add(res);
				req.on('close', () => clients.delete(res));
				return;
			}
			if (req.method !== 'GET' && req.method !== 'HEAD') return sendJson(res, 405, 'GET only');
			return serveFile(req, res, url);
		} catch (e) {
			res.writeHead(500, { 'content-type': 'text/plain' });
			res.end(String(e?.stack ?? e));
		}
	});

	await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
	const url = `http://127.0.0.1:${server.address().port}`;
	return {
		url,
		token,
		backend,
		emit,
		/** Number of pages listening for events. */
		listeners: () => clients.size,
		close: () =>
			new Promise((resolve) => {
				for (const c of clients) c.end();
				server.closeAllConnections?.();
				server.close(() => resolve());
			})
	};
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
	const port = Number(process.argv[2] ?? 0);
	const stub = await startStub({ port });
	console.log(`${stub.url}/?token=${stub.token}`);
}
