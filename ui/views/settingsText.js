// The sentences of the Settings view that are composed from back-end answers.

export const MEMORY_OPTIONS = [
	{ id: 'auto', label: 'Auto', value: null },
	{ id: '2048', label: '2 GB', value: 2048 },
	{ id: '3072', label: '3 GB', value: 3072 },
	{ id: '4096', label: '4 GB', value: 4096 },
	{ id: '6144', label: '6 GB', value: 6144 },
	{ id: '8192', label: '8 GB', value: 8192 }
];

/** The option id that shows a memory value; null when none of the six matches. */
export function memoryOptionId(value) {
	const o = MEMORY_OPTIONS.find((m) => m.value === (value ?? null));
	return o ? o.id : null;
}

const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;
const list = (items) => (Array.isArray(items) ? items.join(', ') : '');

/** The hint of the FPS check row. */
export function doctorHint({ error, running, report }) {
	if (error) return `Couldn't finish the check — ${error}`;
	if (running)
		return report?.game_running
			? 'Reading your settings, the graphics card and the running game…'
			: 'Reading your settings and this PC…';
	if (report) {
		const subject = report.drop_id ? `Checked Minecraft ${report.drop_id}` : 'Checked this PC';
		const live = report.game_running
			? ' with the game running'
			: ' (start the game for live measurements)';
		const n = (report.findings ?? []).filter((f) => f?.severity !== 'info').length;
		const verdict =
			n === 0 ? 'nothing worth changing' : n === 1 ? '1 thing worth changing' : `${n} things worth changing`;
		return `${subject}${live} — ${verdict}.`;
	}
	return "Finds what's costing you frames.";
}

/** The summary of an import of settings from the vanilla installation. */
export function importSummary(r) {
	const parts = [];
	if (r?.options) parts.push('controls & video');
	if (r?.packs > 0) parts.push(plural(r.packs, 'resource pack'));
	if (r?.servers) parts.push('servers');
	let text = parts.length
		? `Imported ${parts.join(', ')} into ${list(r.drops)}.`
		: 'Found nothing new to import.';
	if (r?.worlds > 0) text += ` Brought over ${plural(r.worlds, 'world')}.`;
	if (r?.legacy_options)
		text += ' Controls were skipped — the file is from a very old Minecraft version.';
	if (r?.skipped_running?.length)
		text += ` ${list(r.skipped_running)} skipped while the game is running.`;
	return text;
}

/** The result sentence of a HUD layout import. */
export function layoutSummary(r) {
	const written = r?.written ?? [];
	let text = written.length
		? `${plural(written.length, 'widget')} set up in ${list(r.drops)}.`
		: 'Nothing new to set up.';
	if (r?.kept?.length) text += ` Left alone because you already configured ${list(r.kept)} here.`;
	if (r?.unmapped?.length) text += ` No Ostrel equivalent for ${list(r.unmapped)}.`;
	if (r?.skipped_running?.length)
		text += ` ${list(r.skipped_running)} skipped while the game is running.`;
	return text;
}

/** The hint of a HUD layout row before its import ran. */
export function layoutHint(layout) {
	const n = Number(layout?.enabled) || 0;
	return `Rebuilds the ${plural(n, 'widget')} from ${layout?.label} with Ostrel's modules — same corners.`;
}

/** The status text of the launcher update row ('' for none). */
export function updateHint({ status, version, error, percent }) {
	switch (status) {
		case 'none':
			return "You're on the latest version.";
		case 'available':
			return `Version ${version} is ready — updating restarts the launcher.`;
		case 'installing':
			return percent != null ? `Downloading — ${percent}%` : 'Downloading…';
		case 'error':
			// The hint already says the check failed; the back end's lead-in would say it twice.
			return `Couldn't check right now — ${String(error ?? '').replace(/^Update check failed: /, '')}`;
		default:
			return '';
	}
}
