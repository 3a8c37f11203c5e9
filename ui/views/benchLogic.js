// The A/B test card's choices, texts and figures, kept apart from the component so they can be
// checked on their own.
import { blankBenchSide } from '$lib/client.svelte.js';

const choice = (key, label, overrides = {}) => ({
	key,
	label,
	config: { ...blankBenchSide(label), ...overrides }
});

const current = () => choice('current', 'Current settings');

/** The comparisons a drop offers, from bench_ab_options; empty without options. */
export function benchCatalogue(options) {
	if (!options) return [];
	const packs = options.shader_packs ?? [];
	const out = [];
	if (packs.length > 0 || (options.current?.shaders ?? null) !== null) {
		out.push({
			id: 'shaders',
			label: 'Shaders',
			hint: 'Shaders off against a pack, or two packs against each other.',
			choices: [
				current(),
				choice('shaders-off', 'Shaders off', { shaders: false }),
				...packs.map((f) => choice(`pack:${f}`, f.replace(/\.zip$/i, ''), { shaders: true, shader_pack: f }))
			]
		});
	}
	if (packs.length > 0) {
		out.push({
			id: 'shadow',
			label: 'Shadow distance',
			hint: 'The single biggest shader cost — the world is rendered a second time out to this range.',
			choices: [current(), ...[8, 16, 24].map((n) => choice(`shadow:${n}`, `${n} chunks`, { shadow_distance: n }))]
		});
	}
	out.push({
		id: 'vsync',
		label: 'VSync',
		hint: 'Steadier frames against lower input lag — and the halving trap when a frame misses the refresh.',
		choices: [current(), choice('vsync-on', 'On', { vsync: true }), choice('vsync-off', 'Off', { vsync: false })]
	});
	out.push({
		id: 'render',
		label: 'Render distance',
		hint: 'How far the world loads, in chunks.',
		choices: [current(), ...[8, 12, 16, 24].map((n) => choice(`rd:${n}`, `${n} chunks`, { render_distance: n }))]
	});
	return out;
}

/** Why "Run test" is off, or null. */
export function benchBlockReason(options, keyA, keyB) {
	if (!options) return 'Checking what can be compared…';
	if (options.drop_id === null || options.drop_id === undefined)
		return 'Press Play once first — there is no installed version to measure.';
	if (options.game_running) return 'Close the game first. The test launches it itself.';
	if (keyA === keyB) return 'Pick two different things to compare.';
	return null;
}

export const benchMinutes = (secs) => Math.ceil(((secs + 25 + 75) * 2) / 60);

export function benchButtonLabel(running, phase, hasResult) {
	if (running) {
		if (phase?.phase === 'run_a') return 'Measuring A…';
		if (phase?.phase === 'run_b') return 'Measuring B…';
		return 'Working…';
	}
	return hasResult ? 'Test again' : 'Run test';
}

export const BENCH_METRICS = [
	{ label: 'Average', field: 'avg_fps', decimals: 1 },
	{ label: 'Median', field: 'median_fps', decimals: 1 },
	{ label: '1 % low', field: 'one_percent_low_fps', decimals: 1 },
	{ label: '0.1 % low', field: 'point_one_percent_low_fps', decimals: 1 },
	{ label: 'Worst 1 % frame', field: 'p99_frame_ms', decimals: 1 },
	{ label: 'Time stuttering', field: 'stutter_time_pct', decimals: 1 },
	{ label: 'Frames measured', field: 'frames', decimals: 0 }
];

/** The "B − A" cell: "—" below 0.05, else signed with the metric's decimals. */
export function benchDiff(a, b, decimals) {
	const d = b - a;
	if (Math.abs(d) < 0.05) return '—';
	const text = d.toFixed(decimals);
	return d > 0 ? `+${text}` : text;
}

export function benchVerdictText(report) {
	const delta = report?.delta;
	if (!delta || delta.verdict === 'too_close') return 'no measurable difference';
	const label = delta.avg_fps_delta > 0 ? report.b?.config?.label : report.a?.config?.label;
	return `${label} ahead by ${Math.abs(delta.avg_fps_delta).toFixed(1)} fps`;
}
