import { describe, it, expect } from 'vitest';
import {
	isActive,
	activeConflicts,
	clashesOf,
	keepSwitchesOff,
	shortCount,
	sortAfterInput,
	sentQuery,
	sentCategory,
	collectPages,
	addedText
} from '../../views/modsLogic.js';
import {
	memoryOptionId,
	doctorHint,
	importSummary,
	layoutSummary,
	layoutHint,
	updateHint
} from '../../views/settingsText.js';
import {
	clientsClause,
	settingsItems,
	layoutItem,
	broughtAlong,
	progressPercent
} from '../../views/playText.js';
import { modrinthLink, modrinthPage } from '../../views/links.js';
import { tryOnText, thumbAlt, previewLabel, wearingText } from '../../views/skins/galleryText.js';

const mod = (slug, kind = 'optional', extra = {}) => ({ slug, name: slug.toUpperCase(), kind, default_on: false, ...extra });

describe('mods: active state and conflicts', () => {
	const list = [
		mod('core', 'required'),
		mod('a'),
		mod('b'),
		mod('c'),
		mod('d', 'optional', { default_on: true })
	];

	it('takes optional_mods, else default_on; required is always on; unknown is off', () => {
		expect(isActive(list[0], { core: false })).toBe(true);
		expect(isActive(list[4], {})).toBe(true);
		expect(isActive(list[4], { d: false })).toBe(false);
		expect(isActive(list[1], { a: true })).toBe(true);
		expect(isActive(undefined, { zz: true })).toBe(false);
	});

	it.each([
		['one of three active: no card', { a: true }, []],
		['two of three active: a card with both', { a: true, b: true }, [['a', 'b']]],
		['required and optional', { c: true }, [['core', 'c']]]
	])('%s', (_, optional, expected) => {
		const rules = [
			{ mods: ['a', 'b', 'zz'], reason: 'r1', prefer: 'a' },
			{ mods: ['core', 'c'], reason: 'r2', prefer: null }
		];
		expect(activeConflicts(rules, list, optional).map((c) => c.active)).toEqual(expected);
	});

	it('Keep of the required mod switches the optional off; Keep of the optional changes nothing', () => {
		const rule = { mods: ['core', 'c'], reason: '', prefer: null };
		expect(keepSwitchesOff('core', rule, list, { c: true })).toEqual(['c']);
		expect(keepSwitchesOff('c', rule, list, { c: true })).toEqual([]);
	});

	it('lists the active mods that clash with one, over every rule', () => {
		const rules = [
			{ mods: ['a', 'b'], reason: '' },
			{ mods: ['a', 'd'], reason: '' }
		];
		expect(clashesOf('a', rules, list, { b: true })).toEqual(['b', 'd']);
	});
});

describe('mods: texts and counts', () => {
	it.each([
		[999, '999'],
		[34_500, '35K'],
		[999_999, '1000K'],
		[1_234_567, '1.2M']
	])('%i downloads read %s', (n, text) => expect(shortCount(n)).toBe(text));

	it.each([
		[['x'], 'Sodium added — installing in the background'],
		[['x', 'y'], 'Sodium added (+1 mod it needs)'],
		[['x', 'y', 'z'], 'Sodium added (+2 mods it needs)']
	])('add of %j reads %s', (added, text) => expect(addedText('Sodium', added)).toBe(text));

	it('the Minimap category sends a query word and no category', () => {
		expect(sentQuery('', 'Minimap')).toBe('minimap');
		expect(sentQuery('xaero', 'Minimap')).toBe('xaero minimap');
		expect(sentCategory('Minimap')).toBeNull();
		expect(sentQuery('map', 'Tech')).toBe('map');
		expect(sentCategory('Tech')).toBe('technology');
	});
});

describe('mods: the sort follows typing', () => {
	const type = (steps) => {
		let s = { sort: 'downloads', picked: false, wasNonEmpty: false };
		const seen = [];
		for (const step of steps) {
			if (step.pick) s = { ...s, sort: step.pick, picked: true };
			else s = sortAfterInput(step, s);
			seen.push(s.sort);
		}
		return seen;
	};

	it('a first query picks Best match; emptying returns to Popular', () => {
		expect(type(['s', 'sodium', ''])).toEqual(['relevance', 'relevance', 'downloads']);
	});

	it('a picked sort survives typing; emptying keeps it but forgets the pick', () => {
		expect(type(['s', { pick: 'newest' }, 'so', '', 'x'])).toEqual([
			'relevance',
			'newest',
			'newest',
			'newest',
			'relevance'
		]);
	});
});

describe('mods: discovery paging', () => {
	const hits = (from, n) => Array.from({ length: n }, (_, i) => ({ slug: `m${from + i}` }));

	it('with the 30 most popular all owned it fetches 0, 20 and 40 and keeps the 30 new', async () => {
		const have = new Set(hits(0, 30).map((h) => h.slug));
		const offsets = [];
		const out = await collectPages({
			offset: 0,
			start: [],
			discovery: true,
			have,
			fetchPage: async (o) => (offsets.push(o), { hits: hits(o, 20), total: 500 }),
			isStale: () => false
		});
		expect(offsets).toEqual([0, 20, 40]);
		expect(out.hits.filter((h) => !have.has(h.slug))).toHaveLength(30);
	});

	it.each([
		['a first search', 0, [0, 20, 40, 60]],
		['"Show more" counts its own pages', 80, [80, 100, 120, 140]]
	])('stops after four pages when nothing new turns up: %s', async (_, offset, want) => {
		const offsets = [];
		const owned = { has: () => true };
		const out = await collectPages({
			offset,
			start: hits(0, offset),
			discovery: true,
			have: owned,
			fetchPage: async (o) => (offsets.push(o), { hits: hits(o, 20), total: 1000 }),
			isStale: () => false
		});
		expect(offsets).toEqual(want);
		expect(out.hits).toHaveLength(offset + 80);
	});

	it('a query fetches one page; a failed first page gives total 0', async () => {
		const offsets = [];
		const one = await collectPages({
			offset: 0,
			start: [],
			discovery: false,
			have: new Set(),
			fetchPage: async (o) => (offsets.push(o), { hits: hits(o, 20), total: 90 }),
			isStale: () => false
		});
		expect([offsets, one.total]).toEqual([[0], 90]);
		const failed = await collectPages({
			offset: 0,
			start: [],
			discovery: true,
			have: new Set(),
			fetchPage: async () => Promise.reject({ kind: 'http', message: 'x' }),
			isStale: () => false
		});
		expect([failed.hits, failed.total, failed.error.kind]).toEqual([[], 0, 'http']);
	});

	it('a newer search drops the older one', async () => {
		let stale = false;
		const out = await collectPages({
			offset: 0,
			start: [],
			discovery: true,
			have: new Set(),
			fetchPage: async () => ((stale = true), { hits: hits(0, 20), total: 100 }),
			isStale: () => stale
		});
		expect(out.stale).toBe(true);
	});
});

describe('links', () => {
	it.each([
		['https://modrinth.com/mod/sodium', 'https://modrinth.com/mod/sodium'],
		['HTTPS://Modrinth.COM/mod/x', 'https://modrinth.com/mod/x'],
		['https://modrinth.com:443/mod/x', 'https://modrinth.com/mod/x'],
		['https://docs.modrinth.com/x', null],
		['https://modrinth.com.evil.test/x', null],
		['https://user@modrinth.com/x', null],
		['http://modrinth.com/x', null],
		['javascript:alert(1)', null],
		['not a url', null]
	])('%s → %s', (url, expected) => expect(modrinthLink(url)).toBe(expected));

	it('a hit page is /mod/{slug} on the site', () => {
		expect(modrinthPage('fabric-api')).toBe('https://modrinth.com/mod/fabric-api');
	});
});

describe('settings texts', () => {
	it('a memory value that is none of the options highlights none', () => {
		expect(memoryOptionId(5000)).toBeNull();
		expect(memoryOptionId(null)).toBe('auto');
		expect(memoryOptionId(6144)).toBe('6144');
	});

	it.each([
		[{ report: { drop_id: '26.1', game_running: false, findings: [{ severity: 'info' }, { severity: 'warn' }, { severity: 'issue' }] } }, 'Checked Minecraft 26.1 (start the game for live measurements) — 2 things worth changing.'],
		[{ report: { drop_id: null, game_running: true, findings: [{ severity: 'info' }] } }, 'Checked this PC with the game running — nothing worth changing.'],
		[{ report: { drop_id: null, game_running: true, findings: [{ severity: 'warn' }] } }, 'Checked this PC with the game running — 1 thing worth changing.'],
		[{ running: true, report: { game_running: true } }, 'Reading your settings, the graphics card and the running game…'],
		[{ running: true }, 'Reading your settings and this PC…'],
		[{ error: 'This is not available in this build of Ostrel yet.' }, "Couldn't finish the check — This is not available in this build of Ostrel yet."],
		[{}, "Finds what's costing you frames."]
	])('FPS check hint %#', (state, text) => expect(doctorHint(state)).toBe(text));

	it.each([
		[{ packs: 1, options: true, servers: false, worlds: 2, drops: ['26.1', '26.2'] }, 'Imported controls & video, 1 resource pack into 26.1, 26.2. Brought over 2 worlds.'],
		[{ packs: 0, options: false, servers: false, worlds: 0, legacy_options: true, drops: [] }, 'Found nothing new to import. Controls were skipped — the file is from a very old Minecraft version.'],
		[{ packs: 3, servers: true, worlds: 1, drops: ['26.1'], skipped_running: ['26.2'] }, 'Imported 3 resource packs, servers into 26.1. Brought over 1 world. 26.2 skipped while the game is running.']
	])('import summary %#', (r, text) => expect(importSummary(r)).toBe(text));

	it('layout texts', () => {
		expect(layoutSummary({ written: ['a'], drops: ['26.1'], kept: ['b', 'c'], unmapped: ['d'], skipped_running: [] })).toBe(
			'1 widget set up in 26.1. Left alone because you already configured b, c here. No Ostrel equivalent for d.'
		);
		expect(layoutSummary({ written: [], drops: [], kept: [], unmapped: [], skipped_running: ['26.1'] })).toBe(
			'Nothing new to set up. 26.1 skipped while the game is running.'
		);
		expect(layoutHint({ label: 'Lunar Client', enabled: 1 })).toBe("Rebuilds the 1 widget from Lunar Client with Ostrel's modules — same corners.");
		expect(layoutHint({ label: 'LabyMod', enabled: 4 })).toBe("Rebuilds the 4 widgets from LabyMod with Ostrel's modules — same corners.");
	});

	it.each([
		[{ status: 'idle' }, ''],
		[{ status: 'checking' }, ''],
		[{ status: 'none' }, "You're on the latest version."],
		[{ status: 'available', version: '0.3.0' }, 'Version 0.3.0 is ready — updating restarts the launcher.'],
		[{ status: 'installing', percent: null }, 'Downloading…'],
		[{ status: 'installing', percent: 42 }, 'Downloading — 42%'],
		[{ status: 'error', error: 'No update available' }, "Couldn't check right now — No update available"],
		[
			{ status: 'error', error: "Update check failed: the update server couldn't be reached." },
			"Couldn't check right now — the update server couldn't be reached."
		]
	])('update status %j', (state, text) => expect(updateHint(state)).toBe(text));
});

describe('play texts', () => {
	it.each([
		[[], ''],
		[['Lunar Client'], ' — the ones Lunar Client uses too'],
		[['Lunar Client', 'LabyMod'], ' — the ones Lunar Client and LabyMod use too']
	])('clients %j', (clients, clause) => expect(clientsClause(clients)).toBe(clause));

	it('the summary toast names at most three unmapped widgets', () => {
		const items = [...settingsItems({ options: true, packs: 1, worlds: 2, servers: true }), layoutItem({ label: 'Lunar Client', written: ['a', 'b'] })];
		expect(broughtAlong(items, ['w1', 'w2', 'w3', 'w4', 'w5'])).toBe(
			'Brought along controls & video, 1 resource pack, 2 worlds, your servers, 2 HUD widgets from Lunar Client. No Ostrel equivalent for w1, w2, w3 +2 more.'
		);
		expect(broughtAlong(['your servers'], [])).toBe('Brought along your servers.');
	});

	it.each([
		[null, null],
		[{ total_bytes: 0, total_files: 0 }, null],
		[{ done_bytes: 50, total_bytes: 200, done_files: 9, total_files: 10 }, 25],
		[{ done_bytes: 0, total_bytes: 0, done_files: 3, total_files: 4 }, 75],
		[{ done_bytes: 300, total_bytes: 200 }, 100]
	])('progress %j fills %s', (p, pct) => expect(progressPercent(p)).toBe(pct));
});

describe('gallery owner texts', () => {
	it.each([
		['a name', 'Wearer_1', ["Try Wearer_1's cape on the model", 'Cape by Wearer_1', "Wearer_1's cape — preview", "You're wearing Wearer_1's cape now."]],
		['spaces around a name', '  Alex ', ["Try Alex's cape on the model", 'Cape by Alex', "Alex's cape — preview", "You're wearing Alex's cape now."]],
		['an empty name', '', ['Try this cape on the model', 'A shared cape', 'Shared cape — preview', "You're wearing this cape now."]],
		['a blank name', ' \t ', ['Try this cape on the model', 'A shared cape', 'Shared cape — preview', "You're wearing this cape now."]],
		['no name at all', null, ['Try this cape on the model', 'A shared cape', 'Shared cape — preview', "You're wearing this cape now."]]
	])('%s', (_, name, want) => {
		expect([tryOnText(name), thumbAlt(name), previewLabel(name), wearingText(name)]).toEqual(want);
	});
});
