// When the glow border's light stops: paused while the page is hidden or the window is minimised,
// and at rest (held still, with no animation left to tick) once nobody has touched the launcher for
// a while. A running light repaints its control every frame, so an unseen or idle launcher costs
// nothing; any input sets it running again.
import { appWindow } from './window.js';

export const IDLE_MS = 8000;
const ACTIVITY = ['pointermove', 'pointerdown', 'keydown', 'wheel', 'focus'];

const watchers = new Set();
const state = { hidden: false, minimized: false, idle: false };
let timer = null;
let last = 0;
let endWindowState = null;
let running = false;

const current = () => ({ paused: state.hidden || state.minimized, resting: state.idle });

function change(next) {
	const before = current();
	Object.assign(state, next);
	const now = current();
	if (now.paused !== before.paused || now.resting !== before.resting) for (const w of [...watchers]) w(now);
}

function onVisibility() {
	change({ hidden: document.hidden === true });
}

// One timer for the quiet spell, moved on only when it fires: input costs a time stamp.
function check() {
	const quiet = Date.now() - last;
	if (quiet >= IDLE_MS) {
		timer = null;
		change({ idle: true });
	} else {
		timer = setTimeout(check, IDLE_MS - quiet);
	}
}

function onActivity() {
	last = Date.now();
	if (state.idle) change({ idle: false });
	if (!timer) timer = setTimeout(check, IDLE_MS);
}

function start() {
	running = true;
	state.hidden = document.hidden === true;
	state.minimized = false;
	state.idle = false;
	last = Date.now();
	timer = setTimeout(check, IDLE_MS);
	document.addEventListener('visibilitychange', onVisibility);
	for (const name of ACTIVITY) window.addEventListener(name, onActivity, { capture: true, passive: true });
	appWindow
		.onState((p) => {
			if (typeof p?.minimized === 'boolean') change({ minimized: p.minimized });
		})
		.then(
			(end) => (running ? (endWindowState = end) : end()),
			() => {}
		);
}

function stop() {
	running = false;
	clearTimeout(timer);
	timer = null;
	document.removeEventListener('visibilitychange', onVisibility);
	for (const name of ACTIVITY) window.removeEventListener(name, onActivity, { capture: true });
	endWindowState?.();
	endWindowState = null;
}

/**
 * Calls fn({paused, resting}) now and whenever either changes; returns the function that ends
 * the watch. The page's listeners exist only while someone watches.
 */
export function watchGlowPause(fn) {
	watchers.add(fn);
	if (watchers.size === 1) start();
	fn(current());
	return () => {
		if (!watchers.delete(fn)) return;
		if (watchers.size === 0) stop();
	};
}
