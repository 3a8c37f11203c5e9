import { describe, it, expect } from 'vitest';
import { createBeamRegistry, beamStep, beamAnimationEnd, paletteLayers, hueKeyframes, lapSteps } from '$lib/glow.js';

function fakeDocument() {
	const head = [];
	return {
		head: { appendChild: (el) => head.push(el) },
		createElement: () => {
			const attrs = {};
			return { setAttribute: (k, v) => (attrs[k] = v), attrs, textContent: '' };
		},
		styles: head
	};
}

describe('glow rule sets', () => {
	it('shares one id per size, palette, radius and lap; counts ids from cb0', () => {
		const r = createBeamRegistry();
		const a = r.ruleSet({ size: 'sm', borderRadius: 48 });
		const b = r.ruleSet({ size: 'sm', borderRadius: '48px', duration: 1.96 });
		const c = r.ruleSet({ size: 'sm', borderRadius: 8 });
		const d = r.ruleSet({ size: 'md', borderRadius: 20 });
		const e = r.ruleSet({ size: 'md' });
		expect([a.id, b.id, c.id, d.id, e.id]).toEqual(['cb0', 'cb0', 'cb1', 'cb2', 'cb3']);
		expect(a.key).toBe('sm|sunset|48px|1.96s');
		expect(e.key).toBe('md|sunset|16px|1.96s');
		expect(r.ruleSet({ size: 'sm' }).key).toBe('sm|sunset|32px|1.96s');
	});

	it('adds each rule set to the document once', () => {
		const r = createBeamRegistry();
		const doc = fakeDocument();
		const set = r.ruleSet({ size: 'md', borderRadius: 20 });
		expect(r.inject(set, doc)).toBe(true);
		expect(r.inject(r.ruleSet({ size: 'md', borderRadius: 20 }), doc)).toBe(false);
		expect(doc.styles).toHaveLength(1);
		expect(doc.styles[0].attrs['data-beam-style']).toBe('cb0');
		expect(doc.styles[0].textContent).toBe(set.css);
	});

	it('writes the registered properties, the lap, the fades and the radii', () => {
		const { css } = createBeamRegistry().ruleSet({ size: 'sm', borderRadius: 48 });
		expect(css).toContain("@property --cb0-a { syntax: '<angle>'; inherits: true; initial-value: 0deg; }");
		expect(css).toContain("@property --cb0-o { syntax: '<number>'; inherits: true; initial-value: 0; }");
		expect(css).toContain('cb0-spin 1.96s steps(49) infinite, cb0-fade-in 600ms');
		expect(css).toContain('cb0-fade-out 500ms');
		// The host's rounded overflow clips the layers to 48px; the stroke keeps a 1px ring inside it.
		expect(css).toContain('[data-beam="cb0"] { position: relative; border-radius: 48px; overflow: hidden;');
		expect(css).toMatch(/::after \{ z-index: 2; border-radius: 47px; padding: 1px;/);
		expect(css).toContain('calc(var(--cb0-o) * 0.46 * var(--beam-stroke-opacity, 1) * var(--beam-strength, 1))');
		expect(css).toContain('calc(var(--cb0-o) * 0.24 * var(--beam-inner-opacity, 1) * var(--beam-strength, 1))');
		expect(css).toContain('calc(var(--cb0-o) * 0.38 * var(--beam-bloom-opacity, 1) * var(--beam-strength, 1))');
		expect(css).toContain('inset 0 0 5px 1px rgba(255, 255, 255, 0.3)');
		expect(css).toContain('blur(8px) brightness(1.3) saturate(1.2)');
		expect(css).toContain('hue-rotate(calc(var(--beam-hue-base, 0deg) + var(--cb0-h))) brightness(1.3) saturate(1.2)');
		expect(css).toContain("@property --cb0-h { syntax: '<angle>'; inherits: true; initial-value: 0deg; }");
		// The hue runs on the host in every state, so a fade keeps its time.
		expect(css).toContain('[data-beam="cb0"] { position: relative; border-radius: 48px; overflow: hidden; z-index: 0; animation: cb0-hue 12s step-end infinite; }');
		expect(css).toMatch(/\[data-active\] \{ animation: [^}]*, cb0-hue 12s step-end infinite; \}/);
		expect(css).toMatch(/\[data-fading\] \{ animation: [^}]*, cb0-hue 12s step-end infinite; \}/);
		// Every animation runs on the host, which a pause holds.
		expect(css).toContain('[data-beam="cb0"][data-paused], [data-beam="cb0"][data-paused] > [data-beam-bloom] { animation-play-state: paused; }');
		expect(css).not.toMatch(/::(before|after) \{[^}]*animation/);
		// sm's inner glow uses the small inner sweep alone.
		expect(css).toMatch(/::before \{[^}]*mask: conic-gradient\(from var\(--cb0-a\), transparent 22%/);
	});

	it('a radius below the border width leaves an inner radius of 0', () => {
		const { css } = createBeamRegistry().ruleSet({ size: 'md', borderRadius: 0 });
		expect(css).toContain('border-radius: 0px; padding: 1px;');
	});

	it('md masks its inner glow with the ring sweep and 28px edge bands', () => {
		const { css } = createBeamRegistry().ruleSet({ size: 'md', borderRadius: 20 });
		expect(css).toContain('#000 0 28px, transparent 28px calc(100% - 28px), #000 calc(100% - 28px)');
		expect(css).toContain('mask-composite: intersect, add');
		expect(css).toContain('inset 0 0 9px 1px rgba(255, 255, 255, 0.27)');
	});

	it('steps the light 25 times a second and the hue every 200 ms, eased in and out', () => {
		expect([1.96, 2, 0.5, 0.01].map(lapSteps)).toEqual([49, 50, 13, 1]);
		const frames = [...hueKeyframes('--h').matchAll(/([\d.]+)% \{ --h: (-?[\d.]+)deg; \}/g)].map((m) => [Number(m[1]), Number(m[2])]);
		expect(frames).toHaveLength(61);
		// -30 at both ends, +30 halfway, symmetric about the middle.
		expect(frames[0]).toEqual([0, -30]);
		expect(frames[30]).toEqual([50, 30]);
		expect(frames[60]).toEqual([100, -30]);
		for (let k = 1; k < 30; k++) expect(frames[k][1]).toBeCloseTo(frames[60 - k][1], 2);
		// Eased: the hue moves slowly near the turns and fastest midway (ease-in-out at 0.5 is 0.5).
		expect(frames[15][1]).toBeCloseTo(0, 1);
		expect(frames[1][1] - frames[0][1]).toBeLessThan(0.5);
		expect(frames[16][1] - frames[15][1]).toBeGreaterThan(3);
	});

	it('derives the inner palettes from the stroke rows', () => {
		const md = paletteLayers('md');
		expect(md.stroke).toHaveLength(9);
		expect(md.stroke[0]).toBe('radial-gradient(70px 40px at 33% -7.4%, rgb(255, 80, 50), transparent)');
		expect(md.inner[0]).toBe('radial-gradient(63px 36px at 33% -7.4%, rgba(255, 80, 50, 0.45), transparent)');
		expect(md.inner[4]).toBe('radial-gradient(162px 29px at 74.4% 100%, rgba(255, 100, 80, 0.45), transparent)');
		const sm = paletteLayers('sm');
		expect(sm.stroke).toHaveLength(8);
		expect(sm.inner[1]).toBe('radial-gradient(4px 8px at 2% 68%, rgba(255, 150, 40, 0.45), transparent)');
		expect(() => paletteLayers('lg')).toThrow();
	});
});

describe('glow state', () => {
	const off = { shown: false, fading: false };

	it('a component created inactive shows no light', () => {
		expect(beamStep(false, off)).toEqual(off);
	});

	it('turning off mid fade-in fades out; the fade-out end clears it', () => {
		let s = beamStep(true, off);
		expect(s).toEqual({ shown: true, fading: false });
		s = beamStep(false, s);
		expect(s).toEqual({ shown: true, fading: true });
		expect(beamAnimationEnd('cb0-fade-in', s)).toBe(s);
		expect(beamAnimationEnd('cb0-fade-out', s)).toEqual(off);
	});

	it('turning on again during the fade-out waits for it, then fades in', () => {
		let s = { shown: true, fading: true };
		s = beamStep(true, s);
		expect(s).toEqual({ shown: true, fading: true });
		s = beamAnimationEnd('cb3-fade-out', s);
		expect(beamStep(true, s)).toEqual({ shown: true, fading: false });
	});
});
