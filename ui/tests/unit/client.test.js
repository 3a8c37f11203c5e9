import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';
import { setTransport } from '$lib/transport.js';
import { ui, initialState } from '$lib/state.svelte.js';
import * as client from '$lib/client.svelte.js';

// A scripted back end behind the transport: replies by command name, a call log,
// and the handlers the page subscribed.
function backend(script = {}) {
	const calls = [];
	const handlers = new Map();
	const b = {
		calls,
		script,
		handlers,
		emit: (name, payload) => handlers.get(name)?.(payload),
		names: () => calls.map((c) => c[0]),
		of: (name) => calls.filter((c) => c[0] === name).map((c) => c[1])
	};
	setTransport({
		invoke: async (name, args) => {
			calls.push([name, args]);
			const r = script[name];
			if (typeof r === 'function') return r(args);
			return r === undefined ? null : structuredClone(r);
		},
		shell: async (op, args) => (calls.push([`__shell/${op}`, args]), null),
		listen: async (name, handler) => {
			handlers.set(name, handler);
			return () => handlers.delete(name);
		}
	});
	return b;
}

const rejects = (value) => () => Promise.reject(value);
const flush = async () => {
	for (let i = 0; i < 10; i++) await Promise.resolve();
};
const texts = () => ui.toasts.map((t) => t.text);

const V = (id, extra = {}) => ({
	id,
	is_latest: false,
	installed: false,
	running: false,
	sessions: 0,
	mods_pinned: false,
	...extra
});

beforeEach(() => {
	client.resetClient();
	vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
	vi.useRealTimers();
	vi.restoreAllMocks();
});

describe('UI state', () => {
	it('starts with the page-load values', () => {
		expect(initialState()).toEqual({
			ready: false,
			view: 'play',
			account: null,
			accounts: [],
			skin: null,
			skins: {},
			skinsLoading: false,
			settings: {
				msa_client_id: null,
				memory_mib: null,
				prefer_vulkan: false,
				discord_presence: true,
				crash_reporting: false,
				usage_stats: null,
				consent_age_16: null,
				skin_history_lookup: false,
				presence_badges: true,
				nv_threaded_opt_off: false,
				nv_prefer_max_pstate: false,
				optional_mods: {},
				extra_mods: [],
				removed_mods: [],
				cosmetics: {},
				cosmetic_friends: {},
				nv_vsync_force_off: false,
				import_prompted: false,
				last_played: null,
				account_settings: {}
			},
			settingsLoaded: false,
			versions: [],
			versionsFailed: false,
			selectedDrop: null,
			busy: false,
			phase: null,
			progress: null,
			settling: null,
			running: [],
			logs: [],
			logOpen: false,
			toasts: []
		});
	});
});

describe('boot', () => {
	it('subscribes, reads accounts, settings and versions, then is ready', async () => {
		const b = backend({
			get_accounts: { accounts: [{ id: 'a1', name: 'Alex' }], active_id: 'a1' },
			get_settings: { usage_stats: true, last_played: '1.21.1', memory_mib: 4096 },
			get_versions: [V('1.21.4', { is_latest: true, mods_pinned: true }), V('1.21.1', { mods_pinned: true })]
		});
		await client.boot();
		expect(ui.ready).toBe(true);
		expect([...b.handlers.keys()].sort()).toEqual(
			['game://crashed', 'game://exit', 'game://log', 'settle://state', 'setup://phase', 'setup://progress'].sort()
		);
		expect(ui.account).toEqual({ id: 'a1', name: 'Alex' });
		expect(ui.settings.memory_mib).toBe(4096);
		expect(ui.selectedDrop).toBe('1.21.1');
		expect(b.names().indexOf('get_versions')).toBeGreaterThan(b.names().indexOf('get_settings'));
		await flush();
		expect(b.names()).toContain('check_update');
		// A second boot in the same page load does nothing.
		const n = b.calls.length;
		await client.boot();
		expect(b.calls.length).toBe(n);
	});

	it('a failed settings read shows its toast and keeps the defaults', async () => {
		backend({ get_settings: rejects({ kind: 'io', message: 'I/O error: denied' }), get_versions: [] });
		await client.boot();
		expect(ui.ready).toBe(true);
		expect(ui.settings.discord_presence).toBe(true);
		expect(texts()).toContain("Ostrel couldn't read a file it needs.");
	});

	it('applies the setup and settle events', async () => {
		const b = backend({ get_versions: [] });
		await client.boot();
		const progress = { phase: 'assets', done_files: 1, total_files: 2, done_bytes: 3, total_bytes: 4, detail: null };
		b.emit('setup://progress', progress);
		b.emit('setup://phase', 'assets');
		expect(ui.progress).toEqual(progress);
		expect(ui.phase).toBe('assets');
		b.emit('setup://phase', 'ready');
		expect(ui.progress).toBeNull();
		b.emit('settle://state', { drop_id: '1.21.4', busy: true });
		expect(ui.settling).toBe('1.21.4');
		b.emit('settle://state', { drop_id: '1.21.4', busy: false });
		expect(ui.settling).toBeNull();
		b.emit('game://log', [{ drop_id: '1.21.4', stream: 'stdout', line: 'hello' }]);
		expect(ui.logs).toEqual([{ drop_id: '1.21.4', stream: 'stdout', line: 'hello', id: 1 }]);
		expect(b.names()).not.toContain('get_game_log');
	});

	it('a page that opens while a game runs shows what the game wrote before it listened', async () => {
		const line = (stream, text) => ({ drop_id: '1.21.4', stream, line: text });
		const before = [line('stdout', 'Setting user: Alex'), line('stderr', 'a warning'), line('stdout', 'startup')];
		const b = backend({
			get_versions: [V('1.21.4', { mods_pinned: true, running: true, sessions: 1 })],
			// Lines come as events while the read-back is on its way: the first of them ends it too.
			get_game_log: () => {
				b.emit('game://log', [line('stdout', 'startup'), line('stdout', 'after')]);
				return structuredClone(before);
			}
		});
		await client.boot();
		expect(ui.logs.map((l) => [l.stream, l.line])).toEqual([
			['stdout', 'Setting user: Alex'],
			['stderr', 'a warning'],
			['stdout', 'startup'],
			['stdout', 'after']
		]);
		expect(new Set(ui.logs.map((l) => l.id)).size).toBe(4);
	});
});

describe('the order of game output across its two streams', () => {
	const n = (seq, stream, text, drop = '1.21.4') => ({ drop_id: drop, stream, line: text, seq });
	const shown = () => ui.logs.map((l) => l.line);

	it.each([
		['a stderr batch sent before the stdout lines read first', [[n(3, 'stderr', 'c')], [n(1, 'stdout', 'a'), n(2, 'stdout', 'b'), n(4, 'stdout', 'd')]]],
		['batches in reading order', [[n(1, 'stdout', 'a'), n(2, 'stdout', 'b')], [n(3, 'stderr', 'c')], [n(4, 'stdout', 'd')]]],
		['two games interleaved', [[n(2, 'stdout', 'b', '1.21.1'), n(4, 'stdout', 'd', '1.21.1')], [n(1, 'stderr', 'a'), n(3, 'stderr', 'c')]]]
	])('the drawer shows lines in their reading order: %s', (_, batches) => {
		backend({});
		for (const batch of batches) client.appendLogs(batch);
		expect(shown()).toEqual(['a', 'b', 'c', 'd']);
		expect(new Set(ui.logs.map((l) => l.id)).size).toBe(4);
	});

	it('the read-back merges by number with lines that came meanwhile', async () => {
		const b = backend({
			get_versions: [V('1.21.4', { mods_pinned: true, running: true, sessions: 1 })],
			get_game_log: () => {
				// stderr's batch came while the read-back was on its way; stdout's is still held.
				b.emit('game://log', [n(4, 'stderr', 'd')]);
				return [n(1, 'stdout', 'a'), n(2, 'stderr', 'b'), n(3, 'stdout', 'c'), n(4, 'stderr', 'd')];
			}
		});
		await client.boot();
		expect(shown()).toEqual(['a', 'b', 'c', 'd']);
		// stdout's held batch then brings a line the read-back already showed, and a new one.
		b.emit('game://log', [n(3, 'stdout', 'c'), n(5, 'stdout', 'e')]);
		expect(shown()).toEqual(['a', 'b', 'c', 'd', 'e']);
	});
});

describe('versions', () => {
	it.each([
		['last played when listed', '1.21.1', [V('1.21.4', { is_latest: true, mods_pinned: true }), V('1.21.1')], '1.21.1'],
		['the newest supported one when last played is gone', '1.20.1', [V('1.21.5', { is_latest: true }), V('1.21.4', { mods_pinned: true }), V('1.21.1', { mods_pinned: true })], '1.21.4'],
		['latest and supported first', null, [V('1.21.1', { mods_pinned: true }), V('1.21.4', { is_latest: true, mods_pinned: true })], '1.21.4'],
		['the first listed when none is supported', null, [V('24w14a'), V('1.21.4', { is_latest: true })], '24w14a'],
		['nothing from an empty list', '1.21.4', [], null]
	])('chooses %s', async (_, last, list, want) => {
		backend({ get_versions: list });
		ui.settings.last_played = last;
		await client.refreshVersions();
		expect(ui.selectedDrop).toBe(want);
	});

	it('keeps a selection that is still listed and rebuilds running from sessions', async () => {
		backend({ get_versions: [V('1.21.4', { sessions: 2 }), V('1.21.1', { sessions: 1 }), { id: '1.20.1' }] });
		ui.selectedDrop = '1.21.1';
		ui.running = ['x'];
		await client.refreshVersions();
		expect(ui.selectedDrop).toBe('1.21.1');
		expect(ui.running).toEqual(['1.21.4', '1.21.4', '1.21.1']);
	});

	it('a failure shows its toast and changes nothing', async () => {
		backend({ get_versions: rejects({ kind: 'http', message: 'Network error: down' }) });
		ui.versions = [V('1.21.4')];
		ui.selectedDrop = '1.21.4';
		ui.running = ['1.21.4'];
		await client.refreshVersions();
		expect(ui.versions).toEqual([V('1.21.4')]);
		expect(ui.selectedDrop).toBe('1.21.4');
		expect(ui.running).toEqual(['1.21.4']);
		expect(texts()).toEqual(["Couldn't reach the internet — check your connection."]);
	});

	it('notes a failed read until a read succeeds, and answers whether it read', async () => {
		backend({ get_versions: rejects({ kind: 'http', message: 'Network error: down' }) });
		expect(await client.refreshVersions()).toBe(false);
		expect(ui.versionsFailed).toBe(true);
		expect(ui.selectedDrop).toBe(null);
		backend({ get_versions: [V('1.21.4', { mods_pinned: true })] });
		expect(await client.refreshVersions()).toBe(true);
		expect(ui.versionsFailed).toBe(false);
		expect(ui.selectedDrop).toBe('1.21.4');
	});
});

describe('settings save', () => {
	it('sends the whole settings and reports changed keys and mod switches', async () => {
		const first = { memory_mib: 2048, prefer_vulkan: false, optional_mods: { sodium: true, iris: false }, last_played: null, usage_stats: true, cosmetics: {} };
		const b = backend({ get_settings: first, get_versions: [] });
		await client.boot();
		ui.settings.memory_mib = 4096;
		ui.settings.optional_mods.iris = true;
		ui.settings.last_played = '1.21.4';
		ui.settings.usage_stats = false;
		ui.settings.cosmetics = { cape: 'x' };
		ui.settings.discord_presence = false; // a key the first read did not have
		expect(await client.saveSettings()).toBe(true);
		await flush();
		expect(b.of('set_settings')).toEqual([
			{ newSettings: { ...first, memory_mib: 4096, optional_mods: { sodium: true, iris: true }, last_played: '1.21.4', usage_stats: false, cosmetics: { cape: 'x' }, discord_presence: false } }
		]);
		expect(b.of('analytics_track')).toEqual([
			{ name: 'settings.change', props: { key: 'memory_mib' } },
			{ name: 'settings.change', props: { key: 'discord_presence' } },
			{ name: 'mods.change', props: { id: 'iris', on: true } }
		]);
	});

	it('a failed save keeps the change and the last saved copy', async () => {
		const script = { get_settings: { memory_mib: 2048 }, get_versions: [] };
		const b = backend(script);
		await client.boot();
		script.set_settings = rejects({ kind: 'state', message: "That didn't go through — try again." });
		ui.settings.memory_mib = 3072;
		expect(await client.saveSettings()).toBe(false);
		expect(ui.settings.memory_mib).toBe(3072);
		expect(texts()).toEqual(["That didn't go through — try again."]);
		script.set_settings = null;
		expect(await client.saveSettings()).toBe(true);
		await flush();
		expect(b.of('analytics_track')).toEqual([{ name: 'settings.change', props: { key: 'memory_mib' } }]);
	});

	it('sends nothing until a settings read succeeded, so defaults never replace the stored record', async () => {
		const script = { get_settings: rejects('x'), get_versions: [] };
		const b = backend(script);
		await client.boot();
		expect(ui.settingsLoaded).toBe(false);
		ui.settings.memory_mib = 1;
		expect(await client.saveSettings()).toBe(false);
		await flush();
		expect(b.of('set_settings')).toEqual([]);
		expect(b.of('analytics_track')).toEqual([]);
		// Reading again brings the stored record; saves go through from then on.
		script.get_settings = { memory_mib: 2048, extra_mods: [{ slug: 'x' }] };
		expect(await client.reloadSettings()).toBe(true);
		ui.settings.memory_mib = 4096;
		expect(await client.saveSettings()).toBe(true);
		expect(b.of('set_settings')).toEqual([{ newSettings: { memory_mib: 4096, extra_mods: [{ slug: 'x' }] } }]);
	});
});

describe('accounts', () => {
	const two = { accounts: [{ id: 'a1', name: 'Alex' }, { id: 'a2', name: 'Steve' }], active_id: 'a2' };

	it('loads the accounts, the active one and the analytics context', async () => {
		const b = backend({ get_accounts: two, get_skin: ({ id }) => (id === 'a2' ? 'U0tJTg==' : '') });
		await client.loadAccounts();
		expect(ui.accounts).toEqual(two.accounts);
		expect(ui.account).toEqual({ id: 'a2', name: 'Steve' });
		const [ctx] = b.of('analytics_context');
		expect(ctx.account).toBe('a2');
		expect(ctx).toHaveProperty('loc');
		expect(ctx).toHaveProperty('tz');
		await flush();
		expect(ui.skins).toEqual({ a2: 'U0tJTg==' });
		expect(ui.skin).toBe('U0tJTg==');
		expect(ui.skinsLoading).toBe(false);
	});

	it('with none active the account is null; a failure looks signed out without a toast', async () => {
		const script = { get_accounts: { ...two, active_id: 'gone' } };
		backend(script);
		await client.loadAccounts();
		expect(ui.account).toBeNull();
		expect(ui.accounts).toHaveLength(2);
		script.get_accounts = rejects({ kind: 'auth', message: 'no store' });
		await client.loadAccounts();
		expect(ui.accounts).toEqual([]);
		expect(ui.account).toBeNull();
		expect(ui.toasts).toEqual([]);
	});

	it('drops the skins of accounts that left and keeps a failed skin empty', async () => {
		backend({ get_accounts: two, get_skin: ({ id }) => (id === 'a1' ? Promise.reject('x') : 'UE5H') });
		ui.skins = { gone: 'T0xE', a1: 'T0xE' };
		await client.loadAccounts();
		await flush();
		expect(ui.skins).toEqual({ a1: 'T0xE', a2: 'UE5H' });
	});

	it('choosing the active account sends nothing; another one switches and reloads', async () => {
		const b = backend({ get_accounts: two });
		await client.loadAccounts();
		b.calls.length = 0;
		await client.chooseAccount('a2');
		expect(b.calls).toEqual([]);
		await client.chooseAccount('a1');
		expect(b.names().slice(0, 2)).toEqual(['switch_account', 'get_accounts']);
		expect(b.of('switch_account')).toEqual([{ id: 'a1' }]);
	});

	it('sign-in success toasts the profile name and reloads; failure shows the sentence', async () => {
		const script = { sign_in: { id: 'a3', name: 'Nova' }, get_accounts: two, get_settings: {} };
		const b = backend(script);
		await client.startSignIn();
		expect(texts()).toEqual(['Signed in as Nova']);
		expect(ui.toasts[0].kind).toBe('success');
		expect(b.names()).toContain('get_accounts');
		script.sign_in = rejects({ kind: 'no_profile', message: 'This account has no Minecraft profile yet.' });
		await client.startSignIn();
		expect(texts()[1]).toBe('This account has no Minecraft profile yet.');
		expect(ui.toasts[1].kind).toBe('error');
	});

	it('sign-out reloads the accounts; a failure shows its toast', async () => {
		const script = { sign_out: null, get_accounts: { accounts: [], active_id: null } };
		const b = backend(script);
		await client.removeAccount('a1');
		expect(b.of('sign_out')).toEqual([{ id: 'a1' }]);
		expect(ui.accounts).toEqual([]);
		script.sign_out = rejects({ kind: 'io', message: 'I/O error: locked' });
		await client.removeAccount('a1');
		expect(texts()).toEqual(["Ostrel couldn't read a file it needs."]);
	});
});

describe('play and stop', () => {
	it('does nothing without a selected drop or while busy', async () => {
		const b = backend({});
		await client.startPlay();
		ui.selectedDrop = '1.21.4';
		ui.busy = true;
		await client.startPlay();
		expect(b.of('play')).toEqual([]);
	});

	it('plays the selected drop, remembers it and clears the progress', async () => {
		let during;
		const script = {
			play: () => {
				during = { busy: ui.busy, logs: ui.logs.length };
				return 4242;
			},
			get_versions: [V('1.21.4', { sessions: 1 })]
		};
		const b = backend(script);
		ui.settingsLoaded = true;
		ui.selectedDrop = '1.21.4';
		ui.logs = [{ id: 1, line: 'old' }];
		ui.phase = 'mods';
		await client.startPlay();
		expect(during).toEqual({ busy: true, logs: 0 });
		expect(b.of('play')).toEqual([{ dropId: '1.21.4' }]);
		expect(ui.settings.last_played).toBe('1.21.4');
		expect(b.of('set_settings')).toHaveLength(1);
		expect(ui.running).toEqual(['1.21.4']);
		expect([ui.busy, ui.phase, ui.progress]).toEqual([false, null, null]);
	});

	it('a second game of a running drop keeps the log of the first', async () => {
		backend({ play: 4243, get_versions: [V('1.21.4', { sessions: 2 })] });
		ui.selectedDrop = '1.21.4';
		ui.running = ['1.21.4'];
		ui.logs = [{ id: 1, drop_id: '1.21.4', stream: 'stdout', line: 'first game' }];
		await client.startPlay();
		expect(ui.logs.map((l) => l.line)).toEqual(['first game']);
		expect(ui.running).toEqual(['1.21.4', '1.21.4']);
	});

	it('a failed play shows its sentence and ends busy', async () => {
		backend({ play: rejects({ kind: 'checksum', message: 'Checksum mismatch for a: expected b, got c' }) });
		ui.selectedDrop = '1.21.4';
		await client.startPlay();
		expect(texts()).toEqual(['A download arrived damaged — press Play again to fetch it fresh.']);
		expect(ui.busy).toBe(false);
		expect(ui.running).toEqual([]);
	});

	it('stop sends stop_game and toasts a failure', async () => {
		const b = backend({ stop_game: rejects('Command stop_game not found') });
		await client.stopDrop('1.21.4');
		expect(b.of('stop_game')).toEqual([{ dropId: '1.21.4' }]);
		expect(texts()).toEqual(['Something went wrong — try again.']);
	});
});

describe('sign-in wait', () => {
	it('Cancel ends the wait without an error toast; other failures show theirs', async () => {
		let fail;
		const b = backend({
			sign_in: () => new Promise((_, reject) => (fail = reject)),
			cancel_sign_in: () => fail({ kind: 'auth', message: 'Microsoft sign-in was cancelled.' })
		});
		const p = client.startSignIn();
		await flush();
		await client.cancelSignIn();
		await p;
		expect(b.names()).toContain('cancel_sign_in');
		expect(texts()).toEqual([]);
		b.script.sign_in = rejects({ kind: 'auth', message: 'Sign-in timed out — the browser never came back.' });
		await client.startSignIn();
		expect(texts()).toEqual(['Sign-in timed out — the browser never came back.']);
	});
});

describe('game events', () => {
	it.each([
		['killed by the launcher', { code: 1, killed: true, crash_report: null }, null],
		['a clean exit', { code: 0, killed: false, crash_report: null }, null],
		['no exit code', { code: null, killed: false, crash_report: null }, null],
		['a non-zero exit', { code: 1, killed: false, crash_report: null }, 'Minecraft 1.21.4 stopped unexpectedly.'],
		['a crash report', { code: 0, killed: true, crash_report: '/c/crash-1-1.21.4.json' }, 'Minecraft 1.21.4 stopped unexpectedly — a crash report was saved to the crashes folder.']
	])('an exit after %s', (_, rest, toast) => {
		backend({ get_versions: [] });
		ui.running = ['1.21.4', '1.21.4'];
		client.onGameExit({ drop_id: '1.21.4', ...rest });
		expect(ui.running).toEqual(['1.21.4']);
		if (toast === null) {
			expect(ui.toasts).toEqual([]);
			expect(ui.logOpen).toBe(false);
		} else {
			expect(texts()).toEqual([toast]);
			expect(ui.toasts[0].kind).toBe('error');
			expect(ui.toasts[0].action.label).toBe('Show log');
			expect(ui.logOpen).toBe(true);
		}
	});

	it('the crash marker toasts with Show log, which opens the log and keeps the toast', () => {
		backend({});
		client.onGameCrashed('1.21.4');
		expect(texts()).toEqual(['Minecraft 1.21.4 stopped unexpectedly — if it hangs, use Stop.']);
		ui.logOpen = false;
		ui.toasts[0].action.run();
		expect(ui.logOpen).toBe(true);
		expect(ui.toasts).toHaveLength(1);
	});

	it('trims the log to 500 lines once it passes 650', () => {
		const lines = (n, from = 0) =>
			Array.from({ length: n }, (_, i) => ({ drop_id: 'd', stream: 'stdout', line: `l${from + i}` }));
		client.appendLogs(lines(650));
		expect(ui.logs).toHaveLength(650);
		client.appendLogs(lines(1, 650));
		expect(ui.logs).toHaveLength(500);
		expect(ui.logs[0]).toEqual({ drop_id: 'd', stream: 'stdout', line: 'l151', id: 152 });
		expect(ui.logs.at(-1).id).toBe(651);
		client.appendLogs(lines(150, 651));
		expect(ui.logs).toHaveLength(650);
		client.appendLogs([]);
		client.appendLogs(null);
		expect(ui.logs).toHaveLength(650);
	});
});

describe('toasts', () => {
	it('removes a toast after 6 s unless sticky; ids count from 1', async () => {
		vi.useFakeTimers();
		backend({});
		const a = client.pushToast('info', 'one');
		const b = client.pushToast('success', 'two', { sticky: true });
		const c = client.pushToast('error', 'three', { action: { label: 'Go', run() {} } });
		expect([a, b, c]).toEqual([1, 2, 3]);
		client.updateToast(b, { text: 'two!' });
		client.updateToast(99, { text: 'nobody' });
		vi.advanceTimersByTime(5999);
		expect(texts()).toEqual(['one', 'two!', 'three']);
		vi.advanceTimersByTime(1);
		expect(texts()).toEqual(['two!']);
		client.dismissToast(b);
		client.dismissToast(b);
		expect(ui.toasts).toEqual([]);
	});
});

describe('update offer', () => {
	it('offers an update with a sticky toast and installs it with progress', async () => {
		let progress;
		const script = {
			check_update: { version: '0.3.0', notes: '' },
			install_update: () =>
				new Promise(() => {
					progress = b.handlers.get('update://progress');
				})
		};
		const b = backend(script);
		client.pushToast('info', 'other sticky', { sticky: true });
		await client.checkForUpdate();
		expect(texts()).toEqual(['other sticky', 'Ostrel 0.3.0 is available.']);
		const offer = ui.toasts[1];
		expect(offer.sticky).toBe(true);
		expect(offer.action.label).toBe('Update & restart');
		offer.action.run();
		await flush();
		expect(texts()).toEqual(['Downloading Ostrel 0.3.0…']);
		progress({ downloaded: 512, total: 2048 });
		expect(texts()).toEqual(['Downloading Ostrel 0.3.0… 25%']);
		progress({ downloaded: 512, total: null });
		expect(texts()).toEqual(['Downloading Ostrel 0.3.0…']);
		// A second installation during this one is refused.
		client.installUpdateFlow({ version: '0.3.0' });
		await flush();
		expect(b.of('install_update')).toHaveLength(1);
	});

	it('a failed installation drops its toast, shows the sentence and can be tried again', async () => {
		const b = backend({ install_update: rejects({ kind: 'http', message: 'Network error: x' }) });
		await client.installUpdateFlow({ version: '0.3.0' });
		expect(texts()).toEqual(["Couldn't reach the internet — check your connection."]);
		expect(b.handlers.has('update://progress')).toBe(false);
		await client.installUpdateFlow({ version: '0.3.0' });
		expect(b.of('install_update')).toHaveLength(2);
	});

	it('a failed or empty check says nothing', async () => {
		const script = { check_update: rejects('x') };
		backend(script);
		await client.checkForUpdate();
		script.check_update = null;
		await client.checkForUpdate();
		expect(ui.toasts).toEqual([]);
	});
});

describe('usage-stats question', () => {
	async function ask(script = {}) {
		vi.useFakeTimers();
		const b = backend({ set_settings: null, ...script });
		ui.settingsLoaded = true;
		ui.account = { id: 'a1', name: 'Alex' };
		const p = client.promptUsageStats();
		await vi.advanceTimersByTimeAsync(1500);
		await p;
		return b;
	}

	it('asks once, after 1.5 s, and Share turns the stats on', async () => {
		const b = await ask();
		expect(texts()).toEqual(['Share usage stats to help improve Ostrel?']);
		const t = ui.toasts[0];
		expect([t.sticky, t.action.label, t.secondary.label]).toEqual([true, 'Share', 'No thanks']);
		await t.action.run();
		expect(b.of('set_settings')[0].newSettings.usage_stats).toBe(true);
		expect(texts()).toEqual(['Thanks — usage stats are on.']);
		await client.promptUsageStats();
		expect(texts()).toEqual(['Thanks — usage stats are on.']);
	});

	it('No thanks keeps them off', async () => {
		await ask();
		await ui.toasts[0].secondary.run();
		expect(ui.settings.usage_stats).toBe(false);
		expect(texts()).toEqual(['Usage stats stay off.']);
	});

	it('a failed save shows the failure and no thanks', async () => {
		await ask({ set_settings: rejects({ kind: 'io', message: 'I/O error: full' }) });
		await ui.toasts[0].action.run();
		expect(texts()).toEqual(["Ostrel couldn't read a file it needs."]);
	});

	it('is not asked when decided, when signed out, or when decided meanwhile', async () => {
		backend({});
		ui.settings.usage_stats = false;
		ui.account = { id: 'a1', name: 'Alex' };
		await client.promptUsageStats();
		ui.settings.usage_stats = null;
		ui.account = null;
		await client.promptUsageStats();
		expect(ui.toasts).toEqual([]);
		vi.useFakeTimers();
		ui.account = { id: 'a1', name: 'Alex' };
		const p = client.promptUsageStats();
		ui.settings.usage_stats = true;
		await vi.advanceTimersByTimeAsync(1500);
		await p;
		expect(ui.toasts).toEqual([]);
	});

	it('installing an update removes the unanswered question', async () => {
		await ask({ install_update: () => new Promise(() => {}) });
		client.installUpdateFlow({ version: '0.3.0' });
		await vi.advanceTimersByTimeAsync(0);
		expect(texts()).toEqual(['Downloading Ostrel 0.3.0…']);
	});
});

describe('helpers', () => {
	it.each([
		['resolve', 'Version'],
		['java', 'Java'],
		['client', 'Game'],
		['libraries', 'Support files'],
		['assets', 'Textures & sounds'],
		['fabric', 'Mod loader'],
		['mods', 'Mods'],
		['ready', 'Ready'],
		['toString', 'Working…'],
		[null, 'Working…']
	])('phase %s reads %s', (phase, label) => {
		expect(client.phaseLabel(phase)).toBe(label);
	});

	it.each([
		[0, '0 B'],
		[1023, '1023 B'],
		[1024, '1 KB'],
		[1048575, '1024 KB'],
		[1048576, '1 MB'],
		[1610612736, '1.5 GB'],
		[1073741824, '1.0 GB']
	])('formatBytes(%d) is %s', (n, text) => {
		expect(client.formatBytes(n)).toBe(text);
	});

	it('a blank benchmark side carries only its label', () => {
		expect(client.blankBenchSide('A')).toEqual({
			label: 'A',
			shaders: null,
			shader_pack: null,
			shadow_distance: null,
			vsync: null,
			max_fps: null,
			render_distance: null
		});
	});

	it('openExternal asks the shell opener; track and trackOnce ignore failures', async () => {
		const b = backend({ analytics_track: rejects('down') });
		await client.openExternal('https://modrinth.com/mod/sodium');
		expect(b.of('__shell/open_url')).toEqual([{ url: 'https://modrinth.com/mod/sodium' }]);
		client.trackOnce('signin', 'onboarding.step', { step: 'signin', idx: 0 });
		client.trackOnce('signin', 'onboarding.step', { step: 'signin', idx: 0 });
		client.track('x', undefined);
		await flush();
		expect(b.of('analytics_track')).toEqual([
			{ name: 'onboarding.step', props: { step: 'signin', idx: 0 } },
			{ name: 'x', props: null }
		]);
	});
});
