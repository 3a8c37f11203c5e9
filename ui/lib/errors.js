// The wording of failures: every rejected command reaches the player as one sentence.

const NORMALIZED = Symbol('ostrel.normalized');

const REPLACED = {
	http: "Couldn't reach the internet — check your connection.",
	io: "Ostrel couldn't read a file it needs.",
	json: 'A file Ostrel needs is damaged — press Play to rebuild it.',
	checksum: 'A download arrived damaged — press Play again to fetch it fresh.'
};

// An http failure where the service was reached and answered: the connection is fine, so the
// sentence says what the service did instead of blaming the internet.
const ANSWERED = [
	[
		/^(Network error: )?HTTP status client error\b/,
		'A service Ostrel uses turned the request down — try again in a moment.'
	],
	[
		/^(Network error: )?HTTP status server error\b/,
		'A service Ostrel uses is having trouble — try again in a moment.'
	],
	[
		/^(Network error: )?error decoding response body\b/,
		"A service Ostrel uses sent an answer Ostrel couldn't read — try again in a moment."
	]
];

function httpSentence(message) {
	for (const [pattern, sentence] of ANSWERED) if (pattern.test(message)) return sentence;
	return REPLACED.http;
}

export const UNKNOWN_FAILURE = 'Something went wrong — try again.';

// The back end's answer for a command of a part that is not built yet names the command; the
// player reads the sentence without the internal name.
const NOT_BUILT = /^[a-z0-9_]+ is not available in this build of Ostrel yet\.$/;
export const NOT_BUILT_TEXT = 'This is not available in this build of Ostrel yet.';

const XERR = new Map([
	[2148916227, 'This Xbox account is banned from Xbox Live.'],
	[2148916233, 'No Xbox profile yet — sign in once at xbox.com, then retry.'],
	[2148916235, "Xbox Live isn't available in this account's region."],
	[2148916236, 'This account needs adult verification (South Korea).'],
	[2148916237, 'This account needs adult verification (South Korea).'],
	[
		2148916238,
		'Child account — an adult must add it to a Microsoft family (family.microsoft.com) first.'
	]
]);

/** The sentence for an Xbox error number. */
export function xerrText(code) {
	return XERR.get(Number(code)) ?? 'Xbox sign-in was refused for this account.';
}

function xerrOf(value) {
	const n = Number(value);
	return Number.isFinite(n) && n !== 0 ? n : undefined;
}

/**
 * An object carrying a non-empty message text: a back-end error, or one of the page's own
 * failures (an Error whose message is a sentence for the player, such as an unreadable image).
 */
function hasMessage(value) {
	return (
		value !== null &&
		typeof value === 'object' &&
		typeof value.message === 'string' &&
		value.message !== ''
	);
}

function describe(value) {
	if (typeof value === 'string') return value;
	if (value instanceof Error) return value.message || String(value);
	try {
		return JSON.stringify(value) ?? String(value);
	} catch {
		return String(value);
	}
}

/**
 * Turns a rejection value into {kind, message, detail, xerr}. Any object with a message keeps it
 * (four back-end kinds get a fixed sentence); anything else reads as the unknown failure.
 */
export function normalizeError(failure) {
	if (failure && failure[NORMALIZED]) return failure;
	let out;
	if (hasMessage(failure)) {
		const kind = typeof failure.kind === 'string' ? failure.kind : 'unknown';
		const xerr = failure.xerr;
		if (Object.hasOwn(REPLACED, kind)) {
			console.error(`[ostrel] ${kind}: ${failure.message}`);
			const message = kind === 'http' ? httpSentence(failure.message) : REPLACED[kind];
			out = { kind, message, detail: failure.message };
		} else if (kind === 'xsts' && xerrOf(xerr) !== undefined) {
			out = { kind, message: xerrText(xerr), detail: failure.message };
		} else if (NOT_BUILT.test(failure.message)) {
			out = { kind, message: NOT_BUILT_TEXT, detail: failure.message };
		} else {
			out = { kind, message: failure.message, detail: failure.message };
		}
		if (xerr !== undefined && xerr !== null) out.xerr = xerr;
	} else {
		console.error('[ostrel] unknown:', failure);
		out = { kind: 'unknown', message: UNKNOWN_FAILURE, detail: describe(failure) };
	}
	Object.defineProperty(out, NORMALIZED, { value: true });
	return out;
}

/** The sentence to show for a failure. */
export function errorText(failure) {
	const n = normalizeError(failure);
	const xerr = xerrOf(n.xerr);
	return xerr !== undefined ? xerrText(xerr) : n.message;
}
