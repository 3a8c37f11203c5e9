import assert from 'node:assert/strict';
import path from 'node:path';
import { createBeamRegistry } from '../../lib/glow.js';
import { RESULTS_DIR } from './harness.mjs';

// The generated rules, applied in Chromium to the markup the component renders.
function pageFor() {
	const r = createBeamRegistry();
	const sm = r.ruleSet({ size: 'sm', borderRadius: 48 });
	const md = r.ruleSet({ size: 'md', borderRadius: 20 });
	const base = `
		:root { --ease-out: cubic-bezier(.22, 1, .36, 1); }
		body { margin: 0; background: #070707; display: flex; align-items: flex-start; gap: 40px; padding: 40px; font: 500 13px sans-serif; }
		.beam-host { display: inline-block; }
		.pill { height: 46px; padding: 0 28px; border: 0; border-radius: 48px; background: #1d1d1d; color: #fff; font: inherit; }
		.card { width: 320px; height: 120px; border-radius: 20px; background: #1d1d1d; }`;
	const host = (set, inner, extra = '') =>
		`<div class="beam-host" data-beam="${set.id}" data-active ${extra}>${inner}<span data-beam-bloom></span></div>`;
	return `<!doctype html><style>${base}</style><style>${sm.css}</style><style>${md.css}</style>
		${host(sm, '<button class="pill">Play</button>', 'id="sm" style="--beam-strength: 1"')}
		${host(md, '<div class="card"></div>', 'id="md" style="--beam-strength: 1"')}
		${host(sm, '<button class="pill">Off</button>', 'id="zero" style="--beam-strength: 0"')}`;
}

export default [
	{
		name: 'the glow rules are valid in the browser and light the border',
		async run(t) {
			const page = await t.ensurePage();
			await page.setViewportSize({ width: 900, height: 240 });
			await page.setContent(pageFor());
			const read = () =>
				page.evaluate(() => {
					const q = (id) => document.getElementById(id);
					const s = getComputedStyle(q('sm'));
					const after = getComputedStyle(q('sm'), '::after');
					const before = getComputedStyle(q('md'), '::before');
					return {
						animation: s.animationName,
						opacity: s.getPropertyValue('--cb0-o').trim(),
						strokeComposite: after.maskComposite,
						strokeMask: after.maskImage.startsWith('conic-gradient'),
						innerComposite: before.maskComposite,
						bloom: getComputedStyle(q('sm').querySelector('[data-beam-bloom]')).display,
						zeroStroke: getComputedStyle(q('zero'), '::after').opacity,
						hue: s.getPropertyValue('--cb0-h').trim(),
						strokeFilter: after.filter,
						layerAnimation: after.animationName
					};
				});
			const first = await read();
			// Every animation runs on the host: the light's turn, its fade and the hue cycle.
			assert.equal(first.animation, 'cb0-spin, cb0-fade-in, cb0-hue');
			assert.equal(first.layerAnimation, 'none');
			// Computed lists repeat to the number of mask layers (three each).
			assert.equal(first.strokeComposite, 'intersect, exclude, intersect');
			assert.equal(first.strokeMask, true);
			assert.equal(first.innerComposite, 'intersect, add, intersect');
			assert.equal(first.bloom, 'block');
			// The stroke's filter follows the hue the host holds (-30deg to 30deg).
			assert.match(first.hue, /^-?\d+(\.\d+)?deg$/);
			assert.ok(Math.abs(parseFloat(first.hue)) <= 30, first.hue);
			assert.match(first.strokeFilter, /^hue-rotate\(.*\) brightness\(1\.3\) saturate\(1\.2\)$/);
			// The light fades in and stays; strength 0 hides it while it runs.
			await t.until(async () => (await read()).opacity === '1', 'the fade-in to finish');
			assert.equal((await read()).zeroStroke, '0');
			await page.screenshot({ path: path.join(RESULTS_DIR, 'glow.png') });

			// Fading out, then paused while the page is hidden.
			await page.evaluate(() => {
				const h = document.getElementById('sm');
				h.removeAttribute('data-active');
				h.setAttribute('data-fading', '');
				h.setAttribute('data-paused', '');
			});
			const state = await page.evaluate(() => {
				const h = document.getElementById('sm');
				const bloom = h.querySelector('[data-beam-bloom]');
				return [getComputedStyle(h).animationName, getComputedStyle(h).animationPlayState, getComputedStyle(bloom).animationPlayState];
			});
			assert.deepEqual(state, ['cb0-spin, cb0-fade-out, cb0-hue', 'paused', 'paused']);
		}
	}
];
