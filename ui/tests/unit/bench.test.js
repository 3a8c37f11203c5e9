import { describe, expect, it } from 'vitest';
import {
	benchCatalogue,
	benchBlockReason,
	benchMinutes,
	benchButtonLabel,
	benchDiff,
	benchVerdictText
} from '../../views/benchLogic.js';

const options = (over = {}) => ({
	drop_id: '26.2',
	game_running: false,
	shader_packs: [],
	current: { vsync: null, max_fps: null, render_distance: null, shaders: null, shader_pack: null, shadow_distance: null },
	bench_world_exists: true,
	default_measure_secs: 60,
	...over
});

describe('A/B test card', () => {
	it('offers the shader comparisons only with a pack or a shader setting', () => {
		expect(benchCatalogue(options()).map((c) => c.id)).toEqual(['vsync', 'render']);
		const cat = benchCatalogue(options({ shader_packs: ['Complementary.zip'] }));
		expect(cat.map((c) => c.id)).toEqual(['shaders', 'shadow', 'vsync', 'render']);
		expect(cat[0].choices.map((c) => c.label)).toEqual(['Current settings', 'Shaders off', 'Complementary']);
		expect(cat[0].choices[2].config).toMatchObject({ shaders: true, shader_pack: 'Complementary.zip', max_fps: null });
		expect(benchCatalogue(null)).toEqual([]);
	});

	it('says why the test cannot run', () => {
		expect(benchBlockReason(null, 'current', 'vsync-on')).toBe('Checking what can be compared…');
		expect(benchBlockReason(options({ drop_id: null }), 'current', 'vsync-on')).toMatch(/^Press Play once first/);
		expect(benchBlockReason(options({ game_running: true }), 'current', 'vsync-on')).toMatch(/^Close the game first/);
		expect(benchBlockReason(options(), 'current', 'current')).toBe('Pick two different things to compare.');
		expect(benchBlockReason(options(), 'current', 'vsync-on')).toBeNull();
	});

	it('estimates, labels and differences', () => {
		expect([45, 60, 90].map(benchMinutes)).toEqual([5, 6, 7]);
		expect(benchButtonLabel(true, { phase: 'run_b' }, false)).toBe('Measuring B…');
		expect(benchButtonLabel(false, null, true)).toBe('Test again');
		expect(benchDiff(143.26, 143.29, 1)).toBe('—');
		expect(benchDiff(120.0, 131.5, 1)).toBe('+11.5');
		expect(benchDiff(7200, 7150, 0)).toBe('-50');
		const report = {
			a: { config: { label: 'Plain' } },
			b: { config: { label: 'Shaders' } },
			delta: { verdict: 'a_faster', avg_fps_delta: -3.46 }
		};
		expect(benchVerdictText(report)).toBe('Plain ahead by 3.5 fps');
	});
});
