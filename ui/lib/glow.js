// The glow border: a warm light that runs round a control's border. Each distinct
// combination of size, palette, radius and lap time gets one generated rule set,
// added to the page once and shared by every component that uses it.

export const SIZES = {
	sm: {
		radius: 32,
		width: 1,
		stroke: 0.46,
		inner: 0.24,
		bloom: 0.38,
		shadow: 'rgba(255, 255, 255, 0.3)',
		shadowSpread: '0 0 5px 1px'
	},
	md: {
		radius: 16,
		width: 1,
		stroke: 0.26,
		inner: 0.42,
		bloom: 0.24,
		shadow: 'rgba(255, 255, 255, 0.27)',
		shadowSpread: '0 0 9px 1px'
	}
};

const BRIGHTNESS = 1.3;
// The light moves in steps of 40 ms (25 a second) and its hue every 200 ms, on the same clock:
// every step repaints the control, and a software-rendered window pays for each one. Held at 25
// steps a second the soft light looks as it does at the display's rate.
const STEP_S = 0.04;
const HUE_STEP_S = 0.2;
const SATURATION = 1.2;
const HUE_RANGE = 30;
const HUE_CYCLE_S = 12;
const FADE_IN_MS = 600;
const FADE_OUT_MS = 500;
const BLOOM_BLUR = 8;
const EDGE_BAND = 28;
export const DEFAULT_LAP_S = 1.96;

// Rows: position, ellipse width, ellipse height, colour (r, g, b), inner alpha (sm only).
const PALETTES = {
	sunset: {
		md: [
			['33% -7.4%', 70, 40, [255, 80, 50]],
			['12% -5%', 60, 35, [255, 160, 40]],
			['2.1% 68.3%', 40, 70, [255, 120, 60]],
			['2.1% 68.3%', 20, 35, [255, 200, 50]],
			['74.4% 100%', 180, 32, [255, 100, 80]],
			['55% 100%', 85, 26, [255, 180, 60]],
			['93.9% 0%', 74, 32, [255, 60, 60]],
			['100% 27.1%', 26, 42, [255, 140, 50]],
			['100% 27.1%', 52, 48, [255, 90, 70]]
		],
		sm: [
			['2% 68%', 9, 18, [255, 180, 50], 0.5],
			['2% 68%', 4, 8, [255, 150, 40], 0.45],
			['72% -3%', 59, 9, [255, 80, 60], 0.35],
			['74% 100%', 42, 7, [255, 100, 80], 0.35],
			['100% 27%', 10, 17, [255, 60, 80], 0.3],
			['100% 27%', 10, 18, [255, 120, 60], 0.4],
			['100% 27%', 5, 10, [255, 200, 50], 0.3],
			['100% 27%', 11, 12, [255, 90, 70], 0.3]
		]
	}
};

// Conic stops as [position %, white alpha]; transparent before the first and after the last.
const CONICS = {
	highlight: {
		before: 54,
		stops: [
			[57, 0.1],
			[60, 0.3],
			[63, 0.6],
			[66, 0.75],
			[69, 0.6],
			[72, 0.3],
			[75, 0.1]
		],
		after: 78
	},
	bloom: {
		before: 58,
		stops: [
			[62, 0.03],
			[65, 0.08],
			[67, 0.2],
			[69, 0.45],
			[70, 0.85],
			[70.5, 0.85],
			[71.5, 0.45],
			[73, 0.2],
			[75, 0.08],
			[78, 0.03]
		],
		after: 82
	},
	ring: {
		before: 30,
		stops: [
			[36, 0.1],
			[44, 0.35],
			[52, 1],
			[80, 1],
			[86, 0.35],
			[92, 0.1]
		],
		after: 95
	},
	innerSweep: {
		before: 22,
		stops: [
			[28, 0.12],
			[36, 0.4],
			[46, 1],
			[82, 1],
			[88, 0.4],
			[94, 0.12]
		],
		after: 97
	}
};

const rgb = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;
const rgba = ([r, g, b], a) => `rgba(${r}, ${g}, ${b}, ${a})`;

function conic(angleVar, { before, stops, after }) {
	const parts = [`transparent ${before}%`];
	for (const [pos, a] of stops) parts.push(`rgba(255, 255, 255, ${a}) ${pos}%`);
	parts.push(`transparent ${after}%`);
	return `conic-gradient(from var(${angleVar}), ${parts.join(', ')})`;
}

function radial(pos, w, h, colour) {
	return `radial-gradient(${w}px ${h}px at ${pos}, ${colour}, transparent)`;
}

/** The stroke and inner-glow gradient lists of a size. */
export function paletteLayers(size, palette = 'sunset') {
	const rows = PALETTES[palette]?.[size];
	if (!rows) throw new Error(`no glow palette ${palette} for size ${size}`);
	const stroke = rows.map(([pos, w, h, c]) => radial(pos, w, h, rgb(c)));
	const inner =
		size === 'md'
			? rows.map(([pos, w, h, c]) =>
					radial(pos, Math.round(w * 0.9), Math.round(h * 0.9), rgba(c, 0.45))
				)
			: rows.map(([pos, w, h, c, a]) => radial(pos, w, h, rgba(c, a)));
	return { stroke, inner };
}

// CSS's ease-in-out, cubic-bezier(0.42, 0, 0.58, 1), at progress t (0..1).
function easeInOut(t) {
	const x = (u) => 3 * (1 - u) * (1 - u) * u * 0.42 + 3 * (1 - u) * u * u * 0.58 + u * u * u;
	let lo = 0;
	let hi = 1;
	for (let i = 0; i < 40; i++) {
		const mid = (lo + hi) / 2;
		if (x(mid) < t) lo = mid;
		else hi = mid;
	}
	const u = (lo + hi) / 2;
	return 3 * (1 - u) * u * u + u * u * u;
}

/**
 * The hue cycle's keyframes, one per HUE_STEP_S: from -HUE_RANGE to +HUE_RANGE and back, each
 * half eased in and out, every value held until the next.
 */
export function hueKeyframes(prop) {
	const n = Math.round(HUE_CYCLE_S / HUE_STEP_S);
	const frames = [];
	for (let k = 0; k <= n; k++) {
		const t = k / n;
		const h = t <= 0.5 ? -HUE_RANGE + 2 * HUE_RANGE * easeInOut(t * 2) : HUE_RANGE - 2 * HUE_RANGE * easeInOut(t * 2 - 1);
		const at = Math.round(t * 1e6) / 1e4;
		frames.push(`${at}% { ${prop}: ${Math.round(h * 100) / 100}deg; }`);
	}
	return frames.join(' ');
}

/** The number of steps of one lap of the light. */
export function lapSteps(lap) {
	return Math.max(1, Math.round(lap / STEP_S));
}

function px(value, fallback) {
	if (value === undefined || value === null || value === '') return fallback;
	const n = typeof value === 'number' ? value : parseFloat(String(value));
	return Number.isFinite(n) ? n : fallback;
}

function seconds(value) {
	if (value === undefined || value === null || value === '') return DEFAULT_LAP_S;
	if (typeof value === 'number') return value;
	const s = String(value).trim();
	if (s.endsWith('ms')) return parseFloat(s) / 1000;
	const n = parseFloat(s);
	return Number.isFinite(n) ? n : DEFAULT_LAP_S;
}

/** The rule-set text for one id. */
export function beamCss(id, { size, palette, radius, lap }) {
	const p = SIZES[size];
	const r = radius;
	const w = p.width;
	const ri = Math.max(0, r - w);
	const a = `--${id}-a`;
	const o = `--${id}-o`;
	const h = `--${id}-h`;
	const host = `[data-beam="${id}"]`;
	const { stroke, inner } = paletteLayers(size, palette);
	const ringMask = 'linear-gradient(#000 0 0) content-box, linear-gradient(#000 0 0)';
	const band = `${EDGE_BAND}px`;
	const bandsX = `linear-gradient(to right, #000 0 ${band}, transparent ${band} calc(100% - ${band}), #000 calc(100% - ${band}))`;
	const bandsY = `linear-gradient(to bottom, #000 0 ${band}, transparent ${band} calc(100% - ${band}), #000 calc(100% - ${band}))`;
	const innerMask =
		size === 'md'
			? {
					layers: `${conic(a, CONICS.ring)}, ${bandsX}, ${bandsY}`,
					std: 'intersect, add',
					webkit: 'source-in, source-over'
				}
			: { layers: conic(a, CONICS.innerSweep), std: 'add', webkit: 'source-over' };
	const spin = `${id}-spin ${lap}s steps(${lapSteps(lap)}) infinite`;
	// The hue turns on the host, so it runs on through the fades: an animation that stays in the
	// list by name keeps its time.
	const hue = `${id}-hue ${HUE_CYCLE_S}s step-end infinite`;
	const opacity = (share, prop) =>
		`calc(var(${o}) * ${share} * var(${prop}, 1) * var(--beam-strength, 1))`;
	const filter = `hue-rotate(calc(var(--beam-hue-base, 0deg) + var(${h}))) brightness(${BRIGHTNESS}) saturate(${SATURATION})`;

	// The host's rounded overflow clips every layer to radius r, and its z-index makes it the
	// layers' stacking context.
	return `@property ${a} { syntax: '<angle>'; inherits: true; initial-value: 0deg; }
@property ${o} { syntax: '<number>'; inherits: true; initial-value: 0; }
@property ${h} { syntax: '<angle>'; inherits: true; initial-value: 0deg; }
@keyframes ${id}-spin { from { ${a}: 0deg; } to { ${a}: 360deg; } }
@keyframes ${id}-fade-in { from { ${o}: 0; } to { ${o}: 1; } }
@keyframes ${id}-fade-out { from { ${o}: 1; } to { ${o}: 0; } }
@keyframes ${id}-hue { ${hueKeyframes(h)} }
${host} { position: relative; border-radius: ${r}px; overflow: hidden; z-index: 0; animation: ${hue}; }
${host}[data-active] { animation: ${spin}, ${id}-fade-in ${FADE_IN_MS}ms var(--ease-out, ease-out) forwards, ${hue}; }
${host}[data-fading] { animation: ${spin}, ${id}-fade-out ${FADE_OUT_MS}ms var(--ease-out, ease-out) forwards, ${hue}; }
${host}::before, ${host}::after { content: ''; position: absolute; inset: 0; pointer-events: none; filter: ${filter}; }
${host}::after { z-index: 2; border-radius: ${ri}px; padding: ${w}px; background: ${conic(a, CONICS.highlight)}, ${stroke.join(', ')}; -webkit-mask: ${conic(a, CONICS.ring)}, ${ringMask}; -webkit-mask-composite: source-in, xor; mask: ${conic(a, CONICS.ring)}, ${ringMask}; mask-composite: intersect, exclude; opacity: ${opacity(p.stroke, '--beam-stroke-opacity')}; }
${host}::before { z-index: 1; border-radius: ${r}px; background: ${inner.join(', ')}; box-shadow: inset ${p.shadowSpread} ${p.shadow}; -webkit-mask: ${innerMask.layers}; -webkit-mask-composite: ${innerMask.webkit}; mask: ${innerMask.layers}; mask-composite: ${innerMask.std}; opacity: ${opacity(p.inner, '--beam-inner-opacity')}; }
${host} > [data-beam-bloom] { position: absolute; inset: 0; z-index: 3; display: none; pointer-events: none; border-radius: ${ri}px; filter: blur(${BLOOM_BLUR}px) brightness(${BRIGHTNESS}) saturate(${SATURATION}); opacity: ${opacity(p.bloom, '--beam-bloom-opacity')}; }
${host} > [data-beam-bloom]::before { content: ''; position: absolute; inset: 0; border-radius: ${ri}px; padding: ${w}px; background: ${conic(a, CONICS.bloom)}; -webkit-mask: ${ringMask}; -webkit-mask-composite: xor; mask: ${ringMask}; mask-composite: exclude; }
${host}[data-active] > [data-beam-bloom], ${host}[data-fading] > [data-beam-bloom] { display: block; }
${host}[data-paused], ${host}[data-paused] > [data-beam-bloom] { animation-play-state: paused; }
${host}[data-resting] { animation: none; }
${host}[data-resting][data-active] { ${o}: 1; }
`;
}

/** Makes the process-wide table of rule sets, keyed by size|palette|radius|lap. */
export function createBeamRegistry() {
	const sets = new Map();
	const injected = new Set();
	return {
		/** The rule set for a combination: {id, key, css}. */
		ruleSet({ size = 'md', palette = 'sunset', borderRadius, duration } = {}) {
			if (!SIZES[size]) throw new Error(`unknown glow size ${size}`);
			const radius = px(borderRadius, SIZES[size].radius);
			const lap = seconds(duration);
			const key = [size, palette, `${radius}px`, `${lap}s`].join('|');
			let set = sets.get(key);
			if (!set) {
				const id = `cb${sets.size}`;
				set = { id, key, css: beamCss(id, { size, palette, radius, lap }) };
				sets.set(key, set);
			}
			return set;
		},
		/** Adds the rule set's style element to the document head, once per page load. */
		inject(set, doc = globalThis.document) {
			if (!doc || injected.has(set.id)) return false;
			injected.add(set.id);
			const el = doc.createElement('style');
			el.setAttribute('data-beam-style', set.id);
			el.textContent = set.css;
			doc.head.appendChild(el);
			return true;
		},
		get size() {
			return sets.size;
		}
	};
}

export const beams = createBeamRegistry();

/**
 * The light's state after a change of the active input:
 * on while shown and not fading, fading out once turned off.
 */
export function beamStep(active, { shown, fading }) {
	if (active && !shown && !fading) return { shown: true, fading: false };
	if (!active && shown && !fading) return { shown: true, fading: true };
	return { shown, fading };
}

/** The state once an animation has ended on the host. */
export function beamAnimationEnd(animationName, state) {
	return String(animationName).includes('fade-out') ? { shown: false, fading: false } : state;
}
