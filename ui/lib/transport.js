// The one road between the page and the back end.
//
// In the desktop window the page is served from ostrel://localhost and reaches the
// shell through the ipc://localhost bridge; events arrive as calls of
// window.__ostrelEvent(name, payload). In a normal browser against the headless
// bridge the page is opened as http://127.0.0.1:PORT/?token=TOKEN: commands are
// POSTed to /ipc/<name> with the token header and events come over /events.
// Both answer 200 with the result and 422 with the failure value.

const TOKEN_KEY = 'ostrel.bridgeToken';
const TOKEN_HEADER = 'x-ostrel-token';
const EVENT_GLOBAL = '__ostrelEvent';

/**
 * Picks the transport for a page location.
 * @param {{protocol: string, origin?: string, search?: string}} location
 * @param {{getItem(k: string): string | null, setItem(k: string, v: string): void} | null} session
 * @returns {{kind: 'ipc'} | {kind: 'bridge', base: string, token: string}}
 */
export function pickTransport(location, session) {
	if (location.protocol === 'ostrel:') return { kind: 'ipc' };
	if (location.protocol === 'http:' || location.protocol === 'https:') {
		let token = null;
		try {
			token = new URLSearchParams(location.search || '').get('token');
		} catch {
			token = null;
		}
		if (token) {
			try {
				session?.setItem(TOKEN_KEY, token);
			} catch {
				// Without session storage the token only lives in this URL.
			}
		} else {
			try {
				token = session?.getItem(TOKEN_KEY) ?? null;
			} catch {
				token = null;
			}
		}
		if (token) return { kind: 'bridge', base: location.origin ?? '', token };
	}
	// A development server inside the window still talks to the shell's bridge.
	return { kind: 'ipc' };
}

/** Reads a bridge reply: 200 resolves with the result, 422 rejects with the failure. */
export async function readReply(res, name) {
	const type = (res.headers.get('content-type') || '').toLowerCase();
	if (res.status === 200) {
		if (type.startsWith('application/octet-stream')) {
			return new Uint8Array(await res.arrayBuffer());
		}
		const text = await res.text();
		if (text === '') return null;
		try {
			return JSON.parse(text);
		} catch {
			throw `malformed reply to ${name}`;
		}
	}
	const text = await res.text().catch(() => '');
	if (res.status === 422) {
		let failure;
		try {
			failure = JSON.parse(text);
		} catch {
			failure = text || `${name} failed`;
		}
		throw failure;
	}
	// Anything else is the bridge's own trouble, not a command failure.
	throw `bridge answered ${res.status} to ${name}${text ? `: ${text}` : ''}`;
}

/**
 * Builds a transport over the given browser facilities (all injectable for tests).
 */
export function createTransport({
	location,
	session = null,
	fetch: fetchFn,
	EventSource: EventSourceCtor = null,
	target = null,
	log = console
}) {
	const choice = pickTransport(location, session);
	/** @type {Map<string, Set<(payload: unknown) => void>>} */
	const handlers = new Map();
	let source = null;
	let opened = null;

	function deliver(name, payload) {
		const set = handlers.get(name);
		if (!set) return;
		for (const h of [...set]) {
			try {
				h(payload);
			} catch (e) {
				log.error(`[ostrel] handler of ${name} failed:`, e);
			}
		}
	}

	function urlFor(path) {
		return choice.kind === 'ipc' ? `ipc://localhost/${path}` : `${choice.base}/${path}`;
	}

	async function post(path, name, args) {
		const headers = { 'content-type': 'application/json' };
		if (choice.kind === 'bridge') headers[TOKEN_HEADER] = choice.token;
		let res;
		try {
			res = await fetchFn(urlFor(path), {
				method: 'POST',
				headers,
				body: JSON.stringify(args ?? {})
			});
		} catch (e) {
			throw `bridge unreachable for ${name}: ${e?.message ?? e}`;
		}
		return readReply(res, name);
	}

	if (target) {
		// The shell calls this global for every event it sends to the page.
		target[EVENT_GLOBAL] = (name, payload) => deliver(name, payload);
	}

	function openEvents() {
		if (choice.kind !== 'bridge' || !EventSourceCtor) return Promise.resolve();
		if (opened) return opened;
		opened = new Promise((resolve) => {
			source = new EventSourceCtor(
				`${choice.base}/events?token=${encodeURIComponent(choice.token)}`
			);
			source.onmessage = (msg) => {
				let data;
				try {
					data = JSON.parse(msg.data);
				} catch {
					log.error('[ostrel] unreadable event:', msg.data);
					return;
				}
				if (data && typeof data.event === 'string') deliver(data.event, data.payload);
			};
			// Resolve on the first answer either way; the stream reconnects by itself.
			source.onopen = () => resolve();
			source.onerror = () => resolve();
		});
		return opened;
	}

	return {
		kind: choice.kind,
		/** Calls an application command by name with one argument object. */
		invoke(name, args = {}) {
			return post(`${choice.kind === 'ipc' ? '' : 'ipc/'}${name}`, name, args);
		},
		/** Calls one of the shell's own operations (window, version, opener). */
		shell(op, args = {}) {
			return post(`__shell/${op}`, op, args);
		},
		/** Subscribes to an event; resolves with the function that ends the subscription. */
		async listen(name, handler) {
			let set = handlers.get(name);
			if (!set) handlers.set(name, (set = new Set()));
			set.add(handler);
			await openEvents();
			return () => {
				set.delete(handler);
			};
		},
		/** Hands one event to the listeners, as the shell would. */
		deliver
	};
}

let current = null;

/** The page's transport, made on first use from the page's own location. */
export function transport() {
	if (!current) {
		const g = globalThis;
		let session = null;
		try {
			session = g.sessionStorage ?? null;
		} catch {
			session = null;
		}
		current = createTransport({
			location: g.location,
			session,
			fetch: (...a) => g.fetch(...a),
			EventSource: g.EventSource ?? null,
			target: g
		});
	}
	return current;
}

/** Replaces the page's transport (tests). */
export function setTransport(t) {
	current = t;
}

export const invoke = (name, args) => transport().invoke(name, args);
export const shell = (op, args) => transport().shell(op, args);
export const listen = (name, handler) => transport().listen(name, handler);
