import { describe, it, expect, beforeEach } from 'vitest';
import { commands } from '$lib/commands.js';
import { events } from '$lib/events.js';
import { setTransport } from '$lib/transport.js';
import { COMMANDS } from '$lib/backend.generated.js';

// The 54 commands of the back end, from its own table.
const NAMES = Object.keys(COMMANDS);

let sent;
let listened;
beforeEach(() => {
	sent = [];
	listened = [];
	setTransport({
		invoke: async (name, args) => (sent.push([name, args]), null),
		shell: async () => null,
		listen: async (name) => (listened.push(name), () => {})
	});
});

// method, arguments, command, argument object sent
const CASES = [
	['analyticsTrack', ['nav.view', { view: 'mods' }], 'analytics_track', { name: 'nav.view', props: { view: 'mods' } }],
	['analyticsTrack', ['launcher.open'], 'analytics_track', { name: 'launcher.open', props: null }],
	['analyticsContext', ['en-GB', 'Europe/Oslo', 'a1'], 'analytics_context', { loc: 'en-GB', tz: 'Europe/Oslo', account: 'a1' }],
	['getVersions', [], 'get_versions', {}],
	['getSettings', [], 'get_settings', {}],
	['setSettings', [{ memory_mib: 4096 }], 'set_settings', { newSettings: { memory_mib: 4096 } }],
	['getAccounts', [], 'get_accounts', {}],
	['signIn', [], 'sign_in', {}],
	['cancelSignIn', [], 'cancel_sign_in', {}],
	['switchAccount', ['a2'], 'switch_account', { id: 'a2' }],
	['signOut', ['a2'], 'sign_out', { id: 'a2' }],
	['getSkin', ['a1'], 'get_skin', { id: 'a1' }],
	['getSkin', [], 'get_skin', { id: null }],
	['skinsList', [], 'skins_list', {}],
	['skinImport', ['Mine', 'iVBOR', 'slim'], 'skin_import', { name: 'Mine', pngBase64: 'iVBOR', variant: 'slim' }],
	['skinImportFile', ['/tmp/s.png', 'classic'], 'skin_import_file', { path: '/tmp/s.png', variant: 'classic' }],
	['skinRemove', ['s1.png'], 'skin_remove', { file: 's1.png' }],
	['skinSetVariant', ['s1.png', 'slim'], 'skin_set_variant', { file: 's1.png', variant: 'slim' }],
	['skinCurrent', [], 'skin_current', {}],
	['skinApply', ['s1.png', 'slim'], 'skin_apply', { file: 's1.png', variant: 'slim' }],
	['skinReset', [], 'skin_reset', {}],
	['skinsSyncAccount', [], 'skins_sync_account', {}],
	['capeUpload', ['iVBOR'], 'cape_upload', { pngBase64: 'iVBOR' }],
	['capeRemove', [], 'cape_remove', {}],
	['capeStatus', [], 'cape_status', {}],
	['capeShare', [true], 'cape_share', { public: true }],
	['capeGallery', [24, 12], 'cape_gallery', { offset: 24, limit: 12 }],
	['capeGalleryImage', ['u1'], 'cape_gallery_image', { uuid: 'u1' }],
	['capeAdopt', ['u1'], 'cape_adopt', { uuid: 'u1' }],
	['capeImportFile', ['/tmp/c.png'], 'cape_import_file', { path: '/tmp/c.png' }],
	['capeSavePng', ['cape', 'iVBOR'], 'cape_save_png', { name: 'cape', pngBase64: 'iVBOR' }],
	['capeRevealPng', ['/d/cape.png'], 'cape_reveal_png', { path: '/d/cape.png' }],
	['getModPins', ['1.21.4'], 'get_mod_pins', { dropId: '1.21.4' }],
	['getModConflicts', ['1.21.4'], 'get_mod_conflicts', { dropId: '1.21.4' }],
	['searchModrinth', ['1.21.4', 'map', 20, 'downloads', 'utility'], 'search_modrinth', { dropId: '1.21.4', query: 'map', offset: 20, sort: 'downloads', category: 'utility' }],
	['addExtraMod', ['1.21.4', { slug: 'x' }], 'add_extra_mod', { dropId: '1.21.4', hit: { slug: 'x' } }],
	['removeMod', ['x'], 'remove_mod', { slug: 'x' }],
	['scanImport', [], 'scan_import', {}],
	['importSettings', ['1.21.4', true, false, true, false], 'import_settings', { dropId: '1.21.4', options: true, servers: false, packs: true, worlds: false }],
	['importClientLayout', ['lunar', '1.21.4', true], 'import_client_layout', { client: 'lunar', dropId: '1.21.4', overwrite: true }],
	['play', ['1.21.4'], 'play', { dropId: '1.21.4' }],
	['stopGame', ['1.21.4'], 'stop_game', { dropId: '1.21.4' }],
	['getGameLog', [], 'get_game_log', {}],
	['fpsDoctorRun', ['1.21.4'], 'fps_doctor_run', { dropId: '1.21.4' }],
	['benchAbOptions', ['1.21.4'], 'bench_ab_options', { dropId: '1.21.4' }],
	['benchAbRun', ['1.21.4', { a: 1 }, { b: 2 }, 30], 'bench_ab_run', { dropId: '1.21.4', configA: { a: 1 }, configB: { b: 2 }, measureSecs: 30 }],
	['benchAbHistory', [], 'bench_ab_history', {}],
	['screenshotsList', ['1.21.4'], 'screenshots_list', { dropId: '1.21.4' }],
	['screenshotThumb', ['/s/a.png'], 'screenshot_thumb', { path: '/s/a.png' }],
	['screenshotRead', ['/s/a.png'], 'screenshot_read', { path: '/s/a.png' }],
	['screenshotDelete', [['/s/a.png']], 'screenshot_delete', { paths: ['/s/a.png'] }],
	['screenshotSaveEdit', ['/s/a.png', 'iVBOR'], 'screenshot_save_edit', { path: '/s/a.png', pngBase64: 'iVBOR' }],
	['screenshotReveal', ['/s/a.png'], 'screenshot_reveal', { path: '/s/a.png' }],
	['screenshotCopy', ['/s/a.png'], 'screenshot_copy', { path: '/s/a.png' }],
	['checkUpdate', [], 'check_update', {}],
	['installUpdate', [], 'install_update', {}]
];

describe('command table', () => {
	it('holds one method for each of the 54 commands', () => {
		expect(NAMES).toHaveLength(54);
		expect(Object.keys(commands)).toHaveLength(54);
		const covered = new Set(CASES.map((c) => c[2]));
		expect([...covered].sort()).toEqual([...NAMES].sort());
		expect(new Set(CASES.map((c) => c[0]))).toEqual(new Set(Object.keys(commands)));
	});

	it.each(CASES)('%s sends its snake_case name with camelCase keys', async (method, args, name, sent0) => {
		await commands[method](...args);
		expect(sent).toEqual([[name, sent0]]);
		// The keys are the ones the back end reads.
		expect(Object.keys(sent0).sort()).toEqual([...COMMANDS[name]].sort());
	});
});

describe('event table', () => {
	it('subscribes each method to its event', async () => {
		const table = {
			onProgress: 'setup://progress',
			onPhase: 'setup://phase',
			onGameLog: 'game://log',
			onGameExit: 'game://exit',
			onGameCrashed: 'game://crashed',
			onUpdateProgress: 'update://progress',
			onBenchPhase: 'bench://phase',
			onSettle: 'settle://state'
		};
		expect(Object.keys(events).sort()).toEqual(Object.keys(table).sort());
		for (const [method, name] of Object.entries(table)) {
			listened = [];
			const off = await events[method](() => {});
			expect(listened).toEqual([name]);
			expect(typeof off).toBe('function');
		}
	});
});
