import { describe, it, expect } from 'vitest';
import { pickTransport, createTransport } from '$lib/transport.js';
import { normalizeError } from '$lib/errors.js';

function session(initial = {}) {
	const map = new Map(Object.entries(initial));
	return {
		map,
		getItem: (k) => (map.has(k) ? map.get(k) : null),
		setItem: (k, v) => map.set(k, v)
	};
}

const loc = (href) => {
	const u = new URL(href);
	return { protocol: u.protocol, origin: u.origin, search: u.search };
};

describe('transport choice', () => {
	it('uses the ipc bridge in the window', () => {
		expect(pickTransport(loc('ostrel://localhost/'), session())).toEqual({ kind: 'ipc' });
		expect(pickTransport(loc('ostrel://localhost/?token=abc'), session())).toEqual({ kind: 'ipc' });
	});

	it('uses the headless bridge with the token from the query and keeps it', () => {
		const s = session();
		expect(pickTransport(loc('http://127.0.0.1:4567/?token=t0k'), s)).toEqual({
			kind: 'bridge',
			base: 'http://127.0.0.1:4567',
			token: 't0k'
		});
		expect(s.map.get('ostrel.bridgeToken')).toBe('t0k');
		// After a route change or reload without the query the kept token still counts.
		expect(pickTransport(loc('http://127.0.0.1:4567/showcase'), s)).toEqual({
			kind: 'bridge',
			base: 'http://127.0.0.1:4567',
			token: 't0k'
		});
	});

	it('a new token in the query replaces the kept one', () => {
		const s = session({ 'ostrel.bridgeToken': 'old' });
		expect(pickTransport(loc('http://127.0.0.1:1/?token=new'), s).token).toBe('new');
		expect(s.map.get('ostrel.bridgeToken')).toBe('new');
	});

	it('an http page without any token falls back to the ipc bridge', () => {
		expect(pickTransport(loc('http://localhost:1420/'), session())).toEqual({ kind: 'ipc' });
		expect(pickTransport(loc('http://localhost:1420/?token='), null)).toEqual({ kind: 'ipc' });
	});

	it('survives a session storage that throws', () => {
		const bad = {
			getItem() {
				throw new Error('denied');
			},
			setItem() {
				throw new Error('denied');
			}
		};
		expect(pickTransport(loc('http://127.0.0.1:9/?token=x'), bad).kind).toBe('bridge');
		expect(pickTransport(loc('http://127.0.0.1:9/'), bad).kind).toBe('ipc');
	});
});

function reply(status, body, type = 'application/json') {
	const bytes = typeof body === 'string' ? new TextEncoder().encode(body) : body;
	return new Response(bytes, { status, headers: { 'content-type': type } });
}

function recorder(answer) {
	const sent = [];
	const fetch = async (url, init) => {
		sent.push({ url, init });
		return typeof answer === 'function' ? answer(url, init) : answer;
	};
	return { sent, fetch };
}

describe('command calls', () => {
	it('posts to ipc://localhost/<name> in the window', async () => {
		const r = recorder(() => reply(200, '{"ok":true}'));
		const t = createTransport({ location: loc('ostrel://localhost/'), fetch: r.fetch });
		expect(await t.invoke('play', { dropId: '1.21.4' })).toEqual({ ok: true });
		expect(await t.shell('toggle_maximize')).toEqual({ ok: true });
		expect(r.sent.map((s) => s.url)).toEqual([
			'ipc://localhost/play',
			'ipc://localhost/__shell/toggle_maximize'
		]);
		expect(r.sent[0].init.method).toBe('POST');
		expect(r.sent[0].init.headers).toEqual({ 'content-type': 'application/json' });
		expect(r.sent[0].init.body).toBe('{"dropId":"1.21.4"}');
		expect(r.sent[1].init.body).toBe('{}');
	});

	it('posts to /ipc/<name> with the token header against the headless bridge', async () => {
		const r = recorder(() => reply(200, 'null'));
		const t = createTransport({
			location: loc('http://127.0.0.1:7000/?token=secret'),
			session: session(),
			fetch: r.fetch
		});
		expect(await t.invoke('get_settings')).toBeNull();
		await t.shell('open_url', { url: 'https://example.invalid/' });
		expect(r.sent.map((s) => s.url)).toEqual([
			'http://127.0.0.1:7000/ipc/get_settings',
			'http://127.0.0.1:7000/__shell/open_url'
		]);
		for (const s of r.sent) {
			expect(s.init.headers['x-ostrel-token']).toBe('secret');
			expect(s.init.headers['content-type']).toBe('application/json');
		}
		expect(JSON.parse(r.sent[1].init.body)).toEqual({ url: 'https://example.invalid/' });
	});

	const window = { location: loc('ostrel://localhost/') };

	it('resolves a binary reply with its bytes', async () => {
		const bytes = new Uint8Array([0xff, 0xd8, 0xff, 0x00, 0x01]);
		const t = createTransport({
			...window,
			fetch: async () => reply(200, bytes, 'application/octet-stream')
		});
		const got = await t.invoke('screenshot_read', { path: 'a.png' });
		expect(got).toBeInstanceOf(Uint8Array);
		expect([...got]).toEqual([...bytes]);
	});

	it('resolves an empty 200 body with null', async () => {
		const t = createTransport({ ...window, fetch: async () => reply(200, '') });
		expect(await t.invoke('skin_reset')).toBeNull();
	});

	it.each([
		[
			'an error object',
			reply(422, '{"kind":"xsts","message":"Xbox sign-in failed (XErr 2148916233)","xerr":2148916233}'),
			{ kind: 'xsts', message: 'Xbox sign-in failed (XErr 2148916233)', xerr: 2148916233 }
		],
		['a refusal string', reply(422, '"Command dev_play not found"'), 'Command dev_play not found'],
		['a body that is not JSON', reply(422, 'oops', 'text/plain'), 'oops']
	])('rejects a 422 reply with %s', async (_, res, expected) => {
		const t = createTransport({ ...window, fetch: async () => res });
		await expect(t.invoke('sign_in')).rejects.toEqual(expected);
	});

	it.each([
		['another status', async () => reply(401, '"bad token"')],
		['a malformed 200 body', async () => reply(200, '{oops')],
		[
			'an unreachable bridge',
			async () => {
				throw new TypeError('Failed to fetch');
			}
		]
	])('rejects %s with text that reads as the unknown failure', async (_, fetch) => {
		const t = createTransport({ ...window, fetch });
		const failure = await t.invoke('get_versions').catch((e) => e);
		expect(typeof failure).toBe('string');
		const quiet = console.error;
		console.error = () => {};
		try {
			expect(normalizeError(failure).kind).toBe('unknown');
		} finally {
			console.error = quiet;
		}
	});
});

describe('events', () => {
	it('the window global fans events out to the listeners until they unsubscribe', async () => {
		const target = {};
		const t = createTransport({ ...{ location: loc('ostrel://localhost/') }, fetch: null, target });
		const a = [];
		const b = [];
		const offA = await t.listen('game://log', (p) => a.push(p));
		await t.listen('game://log', (p) => b.push(p));
		await t.listen('game://exit', () => b.push('exit'));
		target.__ostrelEvent('game://log', [{ line: 'x' }]);
		offA();
		target.__ostrelEvent('game://log', [{ line: 'y' }]);
		target.__ostrelEvent('setup://phase', 'java');
		expect(a).toEqual([[{ line: 'x' }]]);
		expect(b).toEqual([[{ line: 'x' }], [{ line: 'y' }]]);
	});

	it('a failing listener does not keep the others from their event', async () => {
		const target = {};
		const errors = [];
		const t = createTransport({
			location: loc('ostrel://localhost/'),
			fetch: null,
			target,
			log: { error: (...a) => errors.push(a) }
		});
		const got = [];
		await t.listen('setup://phase', () => {
			throw new Error('boom');
		});
		await t.listen('setup://phase', (p) => got.push(p));
		target.__ostrelEvent('setup://phase', 'mods');
		expect(got).toEqual(['mods']);
		expect(errors).toHaveLength(1);
	});

	it('the headless bridge opens one event stream with the token and reads its messages', async () => {
		const sources = [];
		class FakeSource {
			constructor(url) {
				this.url = url;
				sources.push(this);
				queueMicrotask(() => this.onopen?.());
			}
		}
		const t = createTransport({
			location: loc('http://127.0.0.1:5/?token=a b'),
			session: session(),
			fetch: null,
			EventSource: FakeSource,
			log: { error: () => {} }
		});
		const got = [];
		await t.listen('settle://state', (p) => got.push(p));
		await t.listen('game://crashed', (p) => got.push(`crashed ${p}`));
		expect(sources).toHaveLength(1);
		expect(sources[0].url).toBe('http://127.0.0.1:5/events?token=a%20b');
		const send = (data) => sources[0].onmessage({ data });
		send('{"event":"settle://state","payload":{"drop_id":"1.21.4","busy":true}}');
		send('{"event":"game://crashed","payload":"1.21.4"}');
		send('not json');
		send('{"event":"game://log","payload":[]}');
		expect(got).toEqual([{ drop_id: '1.21.4', busy: true }, 'crashed 1.21.4']);
	});

	it('a stream that fails to open does not hold up the subscription', async () => {
		class DeadSource {
			constructor() {
				queueMicrotask(() => this.onerror?.());
			}
		}
		const t = createTransport({
			location: loc('http://127.0.0.1:5/?token=x'),
			session: session(),
			fetch: null,
			EventSource: DeadSource
		});
		const off = await t.listen('game://exit', () => {});
		expect(typeof off).toBe('function');
	});
});
