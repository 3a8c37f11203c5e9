// @vitest-environment jsdom
import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';
import { mount, unmount, flushSync } from 'svelte';
import { compile } from 'svelte/compiler';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { reactive } from './fixtures/reactive.svelte.js';
import GlowBorder from '$lib/components/GlowBorder.svelte';
import TitleBar from '$lib/frame/TitleBar.svelte';
import { setTransport } from '$lib/transport.js';
import { IDLE_MS } from '$lib/glowPause.js';
import Toggle from '$lib/components/Toggle.svelte';
import ConfirmButton from '$lib/components/ConfirmButton.svelte';

const LIB = path.resolve(process.cwd(), 'lib');

let target;
let mounted = [];
beforeEach(() => {
	target = document.createElement('div');
	document.body.appendChild(target);
});
afterEach(() => {
	for (const c of mounted) unmount(c);
	mounted = [];
	target.remove();
	delete document.hidden;
});
const show = (Component, props) => {
	const c = mount(Component, { target, props });
	mounted.push(c);
	flushSync();
	return c;
};

function animationEnd(el, name) {
	const e = new Event('animationend', { bubbles: true });
	Object.defineProperty(e, 'animationName', { value: name });
	el.dispatchEvent(e);
	flushSync();
}

describe('every component compiles without warnings', () => {
	const VIEWS = path.resolve(process.cwd(), 'views');
	const svelteIn = (root, dir) =>
		readdirSync(path.join(root, dir))
			.filter((f) => f.endsWith('.svelte'))
			.map((f) => path.join(root, dir, f));
	const files = [
		...['components', 'frame'].flatMap((dir) => svelteIn(LIB, dir)),
		...svelteIn(VIEWS, 'skins')
	].map((f) => path.relative(process.cwd(), f));
	it.each(files)('%s', (file) => {
		const source = readFileSync(path.resolve(process.cwd(), file), 'utf8');
		const { warnings } = compile(source, { filename: file, generate: 'client' });
		expect(warnings.map((w) => w.message)).toEqual([]);
	});
});

describe('GlowBorder', () => {
	it('lights, fades out when turned off and clears when the fade-out ends', () => {
		const props = reactive({ size: 'sm', borderRadius: 48, active: true, strength: 0.5 });
		show(GlowBorder, props);
		const host = target.querySelector('.beam-host');
		const id = host.dataset.beam;
		expect(id).toMatch(/^cb\d+$/);
		expect(host.hasAttribute('data-active')).toBe(true);
		expect(host.hasAttribute('data-fading')).toBe(false);
		expect(host.getAttribute('style')).toContain('--beam-strength: 0.5');
		expect(host.querySelector('[data-beam-bloom]')).not.toBeNull();
		expect(document.head.querySelectorAll(`style[data-beam-style="${id}"]`)).toHaveLength(1);

		props.active = false;
		flushSync();
		expect(host.hasAttribute('data-active')).toBe(false);
		expect(host.hasAttribute('data-fading')).toBe(true);
		// Turned on again during the fade-out: the fade-out finishes first.
		props.active = true;
		flushSync();
		expect(host.hasAttribute('data-fading')).toBe(true);
		animationEnd(host, `${id}-fade-in`);
		expect(host.hasAttribute('data-fading')).toBe(true);
		animationEnd(host, `${id}-fade-out`);
		expect(host.hasAttribute('data-active')).toBe(true);
		expect(host.hasAttribute('data-fading')).toBe(false);

		props.active = false;
		flushSync();
		// An animation of the wrapped content does not count.
		const inner = document.createElement('span');
		host.prepend(inner);
		animationEnd(inner, 'toast-fade-out');
		expect(host.hasAttribute('data-fading')).toBe(true);
		animationEnd(host, `${id}-fade-out`);
		expect([host.hasAttribute('data-active'), host.hasAttribute('data-fading')]).toEqual([false, false]);
	});

	it('created inactive shows no light; one style element serves equal combinations', () => {
		show(GlowBorder, { size: 'md', borderRadius: 20, active: false });
		show(GlowBorder, { size: 'md', borderRadius: 20, active: true });
		const [a, b] = target.querySelectorAll('.beam-host');
		expect(a.hasAttribute('data-active') || a.hasAttribute('data-fading')).toBe(false);
		expect(a.dataset.beam).toBe(b.dataset.beam);
		expect(document.head.querySelectorAll(`style[data-beam-style="${a.dataset.beam}"]`)).toHaveLength(1);
	});

	it('pauses while the page is hidden', () => {
		show(GlowBorder, { size: 'sm', borderRadius: 8 });
		const host = target.querySelector('.beam-host');
		expect(host.hasAttribute('data-paused')).toBe(false);
		Object.defineProperty(document, 'hidden', { value: true, configurable: true });
		document.dispatchEvent(new Event('visibilitychange'));
		flushSync();
		expect(host.hasAttribute('data-paused')).toBe(true);
		Object.defineProperty(document, 'hidden', { value: false, configurable: true });
		document.dispatchEvent(new Event('visibilitychange'));
		flushSync();
		expect(host.hasAttribute('data-paused')).toBe(false);
	});
});

// A shell behind the transport: window operations answer through `answer`, events are emitted.
function windowShell(answer = () => null) {
	const handlers = new Map();
	const asked = [];
	setTransport({
		invoke: async () => null,
		shell: (op, args) => (asked.push(op), Promise.resolve(answer(op, args))),
		listen: async (name, handler) => {
			handlers.set(name, handler);
			return () => handlers.delete(name);
		}
	});
	return {
		asked,
		emit: (name, payload) => {
			handlers.get(name)?.(payload);
			flushSync();
		},
		listening: (name) => handlers.has(name)
	};
}
const settle = async () => {
	for (let i = 0; i < 10; i++) await Promise.resolve();
	flushSync();
};

describe('glow rest', () => {
	afterEach(() => vi.useRealTimers());

	it('rests after a quiet spell and while the window is minimised; input lights it again', async () => {
		vi.useFakeTimers();
		const shell = windowShell();
		show(GlowBorder, { size: 'sm', borderRadius: 48 });
		const host = target.querySelector('.beam-host');
		await settle();
		const resting = () => host.hasAttribute('data-paused') || host.hasAttribute('data-resting');
		expect(resting()).toBe(false);
		vi.advanceTimersByTime(IDLE_MS - 100);
		window.dispatchEvent(new Event('pointermove'));
		vi.advanceTimersByTime(IDLE_MS - 100);
		flushSync();
		expect(resting()).toBe(false);
		vi.advanceTimersByTime(200);
		flushSync();
		expect(resting()).toBe(true);
		window.dispatchEvent(new Event('keydown'));
		flushSync();
		expect(resting()).toBe(false);

		shell.emit('window://state', { maximized: false, minimized: true });
		expect(resting()).toBe(true);
		window.dispatchEvent(new Event('pointermove'));
		flushSync();
		expect(resting()).toBe(true, 'minimised stays at rest whatever the pointer does');
		shell.emit('window://state', { maximized: false, minimized: false });
		expect(resting()).toBe(false);
	});

	it('ends its watch with the last component', async () => {
		const shell = windowShell();
		const c = show(GlowBorder, { size: 'sm', borderRadius: 48 });
		await settle();
		expect(shell.listening('window://state')).toBe(true);
		unmount(c);
		mounted = mounted.filter((m) => m !== c);
		expect(shell.listening('window://state')).toBe(false);
	});
});

describe('TitleBar', () => {
	const button = () => target.querySelector('.window-buttons button:nth-child(2)');
	// The tab strip measures itself; jsdom has no layout to observe.
	beforeEach(() => {
		globalThis.ResizeObserver ??= class {
			observe() {}
			unobserve() {}
			disconnect() {}
		};
	});

	it('follows the window state the shell reports, over an older answer to its question', async () => {
		let reply;
		const shell = windowShell((op) =>
			op === 'is_maximized' ? new Promise((r) => (reply = r)) : null
		);
		show(TitleBar, {});
		await settle();
		expect(shell.asked).toContain('is_maximized');
		expect(button().getAttribute('title')).toBe('Maximize');
		// Maximised by the window manager: the state arrives before the answer asked at start.
		shell.emit('window://state', { maximized: true, minimized: false });
		expect([button().getAttribute('title'), button().getAttribute('aria-label')]).toEqual(['Restore', 'Restore']);
		reply(false);
		await settle();
		expect(button().getAttribute('title')).toBe('Restore');

		// A resize notification asks again, and the answer counts.
		shell.emit('window://resized', { width: 1300, height: 800 });
		await settle();
		reply(false);
		await settle();
		expect(button().getAttribute('title')).toBe('Maximize');
		shell.emit('window://state', { maximized: true, minimized: false });
		expect(button().getAttribute('title')).toBe('Restore');
		shell.emit('window://state', { maximized: false, minimized: false });
		expect(button().getAttribute('title')).toBe('Maximize');
	});
});

describe('Toggle', () => {
	it('flips and reports unless disabled', () => {
		const onchange = vi.fn();
		const props = reactive({ checked: false, disabled: false, onchange });
		show(Toggle, props);
		const btn = target.querySelector('button.toggle');
		expect([btn.getAttribute('role'), btn.getAttribute('aria-label'), btn.getAttribute('aria-checked')]).toEqual(['switch', 'Toggle', 'false']);
		btn.click();
		flushSync();
		expect(btn.getAttribute('aria-checked')).toBe('true');
		expect(onchange).toHaveBeenCalledWith(true);
		props.disabled = true;
		flushSync();
		btn.click();
		flushSync();
		expect(onchange).toHaveBeenCalledTimes(1);
	});
});

describe('two-step confirm button', () => {
	it('arms on the first click and confirms on the armed one', () => {
		const onarm = vi.fn();
		const onconfirm = vi.fn();
		const props = reactive({ label: 'Delete', confirm: 'Click again to delete', destructive: true, title: 'Delete this screenshot', armed: false, busy: false, busyLabel: 'Deleting…', onarm, onconfirm });
		show(ConfirmButton, props);
		const btn = target.querySelector('button');
		expect(btn.textContent).toBe('Delete');
		expect(btn.className).toMatch(/pill-ghost/);
		expect(btn.classList.contains('sm')).toBe(true);
		expect(btn.title).toBe('Delete this screenshot');
		btn.click();
		expect(onarm).toHaveBeenCalledTimes(1);
		props.armed = true;
		flushSync();
		expect(btn.textContent).toBe('Click again to delete');
		expect([btn.classList.contains('armed'), btn.classList.contains('confirming')]).toEqual([true, true]);
		expect(btn.hasAttribute('title')).toBe(false);
		btn.click();
		expect(onconfirm).toHaveBeenCalledTimes(1);
		props.busy = true;
		flushSync();
		expect(btn.textContent).toBe('Deleting…');
		expect(btn.disabled).toBe(true);
	});
});
