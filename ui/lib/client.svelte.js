// The actions that change the UI state: start-up, accounts, settings, Play and Stop,
// toasts, the update offer and the usage-stats question.
import { commands } from './commands.js';
import { events } from './events.js';
import { errorText, normalizeError, xerrText } from './errors.js';
import { shell } from './transport.js';
import { ui, resetState } from './state.svelte.js';

export { normalizeError, errorText, xerrText };

const TOAST_MS = 6000;
const LOG_KEEP = 500;
const LOG_SLACK = 150;
const USAGE_ASK_DELAY_MS = 1500;

/** Settings keys whose changes are not reported as "settings.change". */
const UNTRACKED_KEYS = new Set([
	'optional_mods',
	'extra_mods',
	'removed_mods',
	'last_played',
	'import_prompted',
	'cosmetics',
	'cosmetic_friends',
	'usage_stats',
	'msa_client_id'
]);

// Page-load scoped bookkeeping.
let booted = false;
let toastSeq = 0;
let logSeq = 0;
let skinsRun = 0;
let usageAsked = false;
let installing = false;
let lastSaved = null;
const trackedOnce = new Set();

/** Forgets everything of this page load (tests). */
export function resetClient() {
	booted = false;
	toastSeq = 0;
	logSeq = 0;
	skinsRun = 0;
	usageAsked = false;
	installing = false;
	lastSaved = null;
	trackedOnce.clear();
	resetState();
}

const plain = (value) => JSON.parse(JSON.stringify($state.snapshot(value)));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- toasts ----

/** Shows a toast; returns its id. options: action, secondary ({label, run}), sticky. */
export function pushToast(kind, text, options = {}) {
	const id = ++toastSeq;
	const toast = { id, kind, text };
	if (options.action) toast.action = options.action;
	if (options.secondary) toast.secondary = options.secondary;
	if (options.sticky) toast.sticky = true;
	ui.toasts.push(toast);
	if (!options.sticky) setTimeout(() => dismissToast(id), TOAST_MS);
	return id;
}

export function dismissToast(id) {
	const i = ui.toasts.findIndex((t) => t.id === id);
	if (i >= 0) ui.toasts.splice(i, 1);
}

export function updateToast(id, fields) {
	const t = ui.toasts.find((t) => t.id === id);
	if (t) Object.assign(t, fields);
}

/** An "error" toast with the sentence of the failure. */
export function showError(failure, options = {}) {
	return pushToast('error', errorText(failure), options);
}

// ---- analytics ----

export function track(name, props) {
	commands.analyticsTrack(name, props).catch(() => {});
}

export function trackOnce(key, name, props) {
	if (trackedOnce.has(key)) return;
	trackedOnce.add(key);
	track(name, props);
}

function timeZone() {
	try {
		return Intl.DateTimeFormat().resolvedOptions().timeZone || null;
	} catch {
		return null;
	}
}

export function sendAnalyticsContext(accountId) {
	const loc = globalThis.navigator?.language || null;
	commands.analyticsContext(loc, timeZone(), accountId ?? null).catch(() => {});
}

// ---- accounts ----

export async function loadAccounts() {
	try {
		const r = await commands.getAccounts();
		const list = Array.isArray(r?.accounts)
			? r.accounts.map((a) => ({ id: a.id, name: a.name }))
			: [];
		ui.accounts = list;
		const active = list.find((a) => a.id === r?.active_id);
		ui.account = active ? { ...active } : null;
		sendAnalyticsContext(ui.account?.id ?? null);
	} catch {
		ui.accounts = [];
		ui.account = null;
	}
	loadSkins();
}

export async function loadSkins() {
	const run = ++skinsRun;
	const ids = new Set(ui.accounts.map((a) => a.id));
	for (const id of Object.keys(ui.skins)) if (!ids.has(id)) delete ui.skins[id];
	ui.skinsLoading = true;
	await Promise.all(
		[...ids].map(async (id) => {
			try {
				const png = await commands.getSkin(id);
				if (png && ids.has(id)) ui.skins[id] = png;
			} catch {
				// no avatar for this account
			}
		})
	);
	// A newer run owns the flag and the active skin.
	if (run !== skinsRun) return;
	ui.skinsLoading = false;
	ui.skin = ui.account ? (ui.skins[ui.account.id] ?? null) : null;
}

export async function refreshSkin() {
	const id = ui.account?.id;
	if (!id) return;
	try {
		const png = await commands.getSkin(id);
		if (png) {
			ui.skins[id] = png;
			if (ui.account?.id === id) ui.skin = png;
		}
	} catch {
		// ignored
	}
}

let signInCancelled = false;

export async function startSignIn() {
	let profile;
	signInCancelled = false;
	try {
		profile = await commands.signIn();
	} catch (e) {
		// A wait the player ended needs no error toast.
		if (!signInCancelled) showError(e);
		return;
	}
	pushToast('success', `Signed in as ${profile?.name}`);
	await loadAccounts();
	promptUsageStats();
}

/** Ends the browser wait of the sign-in under way. */
export async function cancelSignIn() {
	signInCancelled = true;
	try {
		await commands.cancelSignIn();
	} catch {
		// The sign-in had already ended.
	}
}

export async function chooseAccount(id) {
	if (ui.account && ui.account.id === id) return;
	try {
		await commands.switchAccount(id);
	} catch (e) {
		showError(e);
		return;
	}
	await loadAccounts();
}

export async function removeAccount(id) {
	try {
		await commands.signOut(id);
	} catch (e) {
		showError(e);
		return;
	}
	await loadAccounts();
}

// ---- versions and settings ----

/** Reads the version list again; answers whether it was read. */
export async function refreshVersions() {
	let list;
	try {
		list = await commands.getVersions();
	} catch (e) {
		ui.versionsFailed = true;
		showError(e);
		return false;
	}
	list = Array.isArray(list) ? list : [];
	ui.versionsFailed = false;
	ui.versions = list;
	if (ui.selectedDrop === null || !list.some((v) => v.id === ui.selectedDrop)) {
		const last = ui.settings.last_played;
		const pick =
			list.find((v) => last != null && v.id === last) ??
			list.find((v) => v.is_latest && v.mods_pinned) ??
			list.find((v) => v.mods_pinned) ??
			list[0];
		ui.selectedDrop = pick ? pick.id : null;
	}
	ui.running = list.flatMap((v) => {
		const n = Number.isInteger(v.sessions) && v.sessions > 0 ? v.sessions : 0;
		return Array(n).fill(v.id);
	});
	return true;
}

/** Sends the whole settings object; answers whether it was saved. */
export async function saveSettings() {
	if (!ui.settingsLoaded) return false;
	const copy = plain(ui.settings);
	try {
		await commands.setSettings(copy);
	} catch (e) {
		showError(e);
		return false;
	}
	if (lastSaved) {
		for (const key of Object.keys(copy)) {
			if (UNTRACKED_KEYS.has(key)) continue;
			if (JSON.stringify(copy[key]) !== JSON.stringify(lastSaved[key])) {
				track('settings.change', { key });
			}
		}
		const before = lastSaved.optional_mods ?? {};
		for (const [id, on] of Object.entries(copy.optional_mods ?? {})) {
			if (on !== before[id]) track('mods.change', { id, on });
		}
	}
	lastSaved = copy;
	return true;
}

export function setUsageStats(on) {
	ui.settings.usage_stats = on;
	return saveSettings();
}

// ---- play ----

const showLog = { label: 'Show log', run: () => (ui.logOpen = true) };

export async function startPlay() {
	if (ui.selectedDrop === null || ui.busy) return;
	const d = ui.selectedDrop;
	ui.busy = true;
	ui.phase = null;
	ui.progress = null;
	// A fresh start begins with an empty log; "Launch another" keeps the running games' lines.
	if (ui.running.length === 0) ui.logs = [];
	try {
		await commands.play(d);
		ui.running.push(d);
		if (ui.settings.last_played !== d) {
			ui.settings.last_played = d;
			saveSettings();
		}
		await refreshVersions();
	} catch (e) {
		showError(e);
	} finally {
		ui.busy = false;
		ui.phase = null;
		ui.progress = null;
	}
}

export async function stopDrop(dropId) {
	try {
		await commands.stopGame(dropId);
	} catch (e) {
		showError(e);
	}
}

export function onGameExit(payload) {
	const { drop_id, code, killed, crash_report } = payload ?? {};
	const i = ui.running.indexOf(drop_id);
	if (i >= 0) ui.running.splice(i, 1);
	if (crash_report != null) {
		console.error(`[ostrel] ${drop_id} crashed (code ${code}) — report: ${crash_report}`);
		pushToast(
			'error',
			`Minecraft ${drop_id} stopped unexpectedly — a crash report was saved to the crashes folder.`,
			{ action: showLog }
		);
		ui.logOpen = true;
	} else if (!killed && code != null && code !== 0) {
		console.error(`[ostrel] ${drop_id} exited with code ${code}`);
		pushToast('error', `Minecraft ${drop_id} stopped unexpectedly.`, { action: showLog });
		ui.logOpen = true;
	}
	refreshVersions();
}

export function onGameCrashed(dropId) {
	pushToast('error', `Minecraft ${dropId} stopped unexpectedly — if it hangs, use Stop.`, {
		action: showLog
	});
	ui.logOpen = true;
}

/** A log entry of the page from a line of the back end; `seq` is its number of reading order. */
function logEntry(e) {
	const entry = { drop_id: e?.drop_id, stream: e?.stream, line: e?.line, id: ++logSeq };
	if (Number.isFinite(e?.seq)) entry.seq = e.seq;
	return entry;
}

function trimLogs() {
	if (ui.logs.length > LOG_KEEP + LOG_SLACK) ui.logs.splice(0, ui.logs.length - LOG_KEEP);
}

/**
 * Puts in front of the log what the running games wrote before this page listened (a page that
 * opens while a game runs). Lines that came as events meanwhile end the read-back too: numbered
 * lines are kept once by their number, in its order; without numbers, the longest run of live
 * lines that ends the read-back is kept once.
 */
export async function readBackLogs() {
	let entries;
	try {
		entries = await commands.getGameLog();
	} catch {
		return;
	}
	if (!Array.isArray(entries) || entries.length === 0) return;
	const live = ui.logs;
	if (entries.every((e) => Number.isFinite(e?.seq))) {
		const have = new Set(live.map((e) => e.seq));
		const older = entries.filter((e) => !have.has(e.seq)).map(logEntry);
		const order = (e) => e.seq ?? Infinity;
		ui.logs = [...older, ...live].sort((a, b) => order(a) - order(b));
		trimLogs();
		return;
	}
	const same = (a, b) => a.drop_id === b?.drop_id && a.stream === b?.stream && a.line === b?.line;
	let k = Math.min(live.length, entries.length);
	while (k > 0 && !live.slice(0, k).every((e, i) => same(e, entries[entries.length - k + i]))) k--;
	const older = entries.slice(0, entries.length - k).map(logEntry);
	ui.logs = [...older, ...live];
	trimLogs();
}

/**
 * Adds a batch of game output. Each stream's lines come in their own batches, so a batch may hold
 * lines read before lines already shown: a numbered line goes in after the last line read before
 * it, and one already shown (by the read-back) is not shown twice.
 */
export function appendLogs(entries) {
	if (!Array.isArray(entries) || entries.length === 0) return;
	const added = entries.map(logEntry);
	const logs = ui.logs;
	const numbered = (a, b) => a.seq !== undefined && b.seq !== undefined;
	const before = (a, b) => !numbered(a, b) || a.seq < b.seq;
	const inOrder =
		added.every((e, i) => i === 0 || before(added[i - 1], e)) &&
		(logs.length === 0 || before(logs[logs.length - 1], added[0]));
	if (inOrder) {
		logs.push(...added);
	} else {
		for (const e of added) {
			let at = logs.length;
			while (at > 0 && numbered(logs[at - 1], e) && logs[at - 1].seq > e.seq) at--;
			if (at > 0 && numbered(logs[at - 1], e) && logs[at - 1].seq === e.seq) continue;
			logs.splice(at, 0, e);
		}
	}
	trimLogs();
}

// ---- update offer ----

export async function checkForUpdate() {
	let update;
	try {
		update = await commands.checkUpdate();
	} catch {
		return;
	}
	if (!update) return;
	pushToast('info', `Ostrel ${update.version} is available.`, {
		sticky: true,
		action: { label: 'Update & restart', run: () => installUpdateFlow(update) }
	});
}

export async function installUpdateFlow(update) {
	if (installing) return;
	installing = true;
	for (const t of ui.toasts.filter((t) => t.sticky)) dismissToast(t.id);
	const base = `Downloading Ostrel ${update.version}…`;
	const tid = pushToast('info', base, { sticky: true });
	let unsubscribe = null;
	try {
		unsubscribe = await events.onUpdateProgress((p) => {
			const total = Number(p?.total);
			const text =
				total > 0 ? `${base} ${Math.round((Number(p?.downloaded) / total) * 100)}%` : base;
			updateToast(tid, { text });
		});
		await commands.installUpdate();
	} catch (e) {
		installing = false;
		dismissToast(tid);
		showError(e);
	} finally {
		unsubscribe?.();
	}
}

// ---- usage-stats question ----

export async function promptUsageStats() {
	if (usageAsked || ui.settings.usage_stats != null || !ui.account) return;
	usageAsked = true;
	await sleep(USAGE_ASK_DELAY_MS);
	if (ui.settings.usage_stats != null) return;
	const choose = async (on) => {
		dismissToast(id);
		// A failed save has shown its error; thanking the player then would be wrong.
		if (await setUsageStats(on)) {
			pushToast('success', on ? 'Thanks — usage stats are on.' : 'Usage stats stay off.');
		}
	};
	const id = pushToast('info', 'Share usage stats to help improve Ostrel?', {
		sticky: true,
		action: { label: 'Share', run: () => choose(true) },
		secondary: { label: 'No thanks', run: () => choose(false) }
	});
}

// ---- start-up ----

export async function boot() {
	if (booted) return;
	booted = true;
	const subscriptions = Promise.allSettled([
		events.onProgress((p) => (ui.progress = p)),
		events.onPhase((p) => {
			ui.phase = p;
			if (p === 'ready') ui.progress = null;
		}),
		events.onGameLog(appendLogs),
		events.onSettle((s) => (ui.settling = s?.busy ? (s.drop_id ?? null) : null)),
		events.onGameCrashed(onGameCrashed),
		events.onGameExit(onGameExit)
	]);
	const accounts = loadAccounts();
	await reloadSettings();
	await refreshVersions();
	await accounts;
	await subscriptions;
	if (ui.running.length > 0) await readBackLogs();
	ui.ready = true;
	checkForUpdate();
	promptUsageStats();
}

// ---- helpers ----

const PHASES = {
	resolve: 'Version',
	java: 'Java',
	client: 'Game',
	libraries: 'Support files',
	assets: 'Textures & sounds',
	fabric: 'Mod loader',
	mods: 'Mods',
	ready: 'Ready'
};

export function phaseLabel(phase) {
	return Object.hasOwn(PHASES, phase) ? PHASES[phase] : 'Working…';
}

const KB = 1024;
const MB = 1048576;
const GB = 1073741824;

export function formatBytes(n) {
	if (n >= GB) return `${(n / GB).toFixed(1)} GB`;
	if (n >= MB) return `${(n / MB).toFixed(0)} MB`;
	if (n >= KB) return `${(n / KB).toFixed(0)} KB`;
	return `${n} B`;
}

export function blankBenchSide(label) {
	return {
		label,
		shaders: null,
		shader_pack: null,
		shadow_distance: null,
		vsync: null,
		max_fps: null,
		render_distance: null
	};
}

/**
 * Reads the stored settings into the UI state (at start-up, and again after a failed read);
 * saves are sent only once this has succeeded. Answers whether it did.
 */
export async function reloadSettings() {
	try {
		const s = await commands.getSettings();
		if (s && typeof s === 'object') {
			ui.settings = s;
			lastSaved = plain(s);
			ui.settingsLoaded = true;
			return true;
		}
	} catch (e) {
		showError(e);
	}
	return false;
}

/** Opens an address in the system browser through the shell's opener. */
export function openExternal(url) {
	return shell('open_url', { url });
}
