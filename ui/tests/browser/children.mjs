// Processes the browser tests start (the fake outside services, the launcher under test, the
// browser), ended with the runner however it ends. Each goes through scripts/guarded.sh: a process
// group of its own, killed by the kernel when this process dies, and its pid recorded for the test
// script's last sweep. Groups still running are killed when this process exits or is told to stop.
import { spawn } from 'node:child_process';
import { constants } from 'node:os';
import { fileURLToPath } from 'node:url';

export const GUARDED = fileURLToPath(new URL('../../../scripts/guarded.sh', import.meta.url));
/** The browser program for Playwright: the real one ($OSTREL_BROWSER) through guarded.sh. */
export const GUARDED_BROWSER = fileURLToPath(new URL('./chromium.sh', import.meta.url));

const live = new Set();

/** Sends `signal` to the child's whole group; quiet when it has gone already. */
export function signalGroup(child, signal) {
	if (!live.has(child)) return;
	try {
		process.kill(-child.pid, signal);
	} catch {
		// ended meanwhile
	}
}

/** child_process.spawn for a program that must not outlive this process. */
export function spawnGuarded(program, args, options = {}) {
	const child = spawn(GUARDED, [program, ...args], { ...options, detached: true });
	if (child.pid) {
		live.add(child);
		child.on('exit', () => live.delete(child));
	}
	return child;
}

function killAll() {
	for (const child of live) signalGroup(child, 'SIGKILL');
}

process.on('exit', killAll);
for (const name of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
	process.on(name, () => {
		killAll();
		process.exit(128 + constants.signals[name]);
	});
}
