// One subscription method per back-end event the page listens to. Each takes a
// handler of the payload and resolves with the function that ends the subscription.
import { listen } from './transport.js';

export const events = {
	onProgress: (handler) => listen('setup://progress', handler),
	onPhase: (handler) => listen('setup://phase', handler),
	onGameLog: (handler) => listen('game://log', handler),
	onGameExit: (handler) => listen('game://exit', handler),
	onGameCrashed: (handler) => listen('game://crashed', handler),
	onUpdateProgress: (handler) => listen('update://progress', handler),
	onBenchPhase: (handler) => listen('bench://phase', handler),
	onSettle: (handler) => listen('settle://state', handler)
};
