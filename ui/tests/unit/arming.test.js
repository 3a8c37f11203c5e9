import { describe, it, expect, vi, afterEach } from 'vitest';
import { createArming } from '$lib/components/confirmArming.js';

afterEach(() => vi.useRealTimers());

describe('confirm arming', () => {
	it('holds one key for 5 s; arming again restarts the timer', () => {
		vi.useFakeTimers();
		const a = createArming();
		expect(a.armed('')).toBe(false);
		a.arm('shot-1');
		expect(a.armed('shot-1')).toBe(true);
		expect(a.armed('shot-2')).toBe(false);
		vi.advanceTimersByTime(4000);
		a.arm('shot-2');
		expect(a.armed('shot-1')).toBe(false);
		vi.advanceTimersByTime(4999);
		expect(a.armed('shot-2')).toBe(true);
		vi.advanceTimersByTime(1);
		expect(a.armed('shot-2')).toBe(false);
	});

	it('disarm and dispose stop the timer', () => {
		vi.useFakeTimers();
		const changes = [];
		const a = createArming((k) => changes.push(k));
		a.arm('x');
		a.disarm();
		expect(a.armed('x')).toBe(false);
		a.arm('y');
		a.dispose();
		vi.advanceTimersByTime(10000);
		expect(a.armed('y')).toBe(true);
		expect(changes).toEqual(['x', '', 'y']);
	});
});
