import { describe, it, expect, vi, afterEach } from 'vitest';
import { normalizeError, errorText, xerrText, UNKNOWN_FAILURE, NOT_BUILT_TEXT } from '$lib/errors.js';

afterEach(() => vi.restoreAllMocks());

describe('failure wording', () => {
	it.each([
		['http', 'Network error: timed out', "Couldn't reach the internet — check your connection."],
		['io', 'I/O error: denied', "Ostrel couldn't read a file it needs."],
		['json', 'Invalid data: eof', 'A file Ostrel needs is damaged — press Play to rebuild it.'],
		[
			'checksum',
			'Checksum mismatch for a.jar: expected 1, got 2',
			'A download arrived damaged — press Play again to fetch it fresh.'
		]
	])('kind %s reads as its own sentence and logs the back-end message', (kind, message, sentence) => {
		const log = vi.spyOn(console, 'error').mockImplementation(() => {});
		const n = normalizeError({ kind, message });
		expect(n).toEqual({ kind, message: sentence, detail: message });
		expect(errorText({ kind, message })).toBe(sentence);
		expect(log).toHaveBeenCalledWith(`[ostrel] ${kind}: ${message}`);
	});

	it.each([
		[
			'Network error: HTTP status client error (404 Not Found) for url (https://api.minecraftservices.com/x)',
			'A service Ostrel uses turned the request down — try again in a moment.'
		],
		[
			'Network error: HTTP status client error (429 Too Many Requests) for url (https://api.modrinth.com/v2/search)',
			'A service Ostrel uses turned the request down — try again in a moment.'
		],
		[
			'Network error: HTTP status server error (503 Service Unavailable) for url (https://api.ostrel.dev/v1/cape)',
			'A service Ostrel uses is having trouble — try again in a moment.'
		],
		[
			'Network error: error decoding response body: expected value at line 1',
			"A service Ostrel uses sent an answer Ostrel couldn't read — try again in a moment."
		],
		[
			'Network error: error sending request for url (https://api.modrinth.com/v2/search): Could not resolve host',
			"Couldn't reach the internet — check your connection."
		]
	])('an http failure says whether the service was reached: %s', (message, sentence) => {
		const log = vi.spyOn(console, 'error').mockImplementation(() => {});
		expect(normalizeError({ kind: 'http', message })).toEqual({ kind: 'http', message: sentence, detail: message });
		expect(log).toHaveBeenCalledWith(`[ostrel] http: ${message}`);
	});

	it.each([
		['auth', 'Sign-in was cancelled.'],
		['no_profile', 'This Microsoft account has no Minecraft profile.'],
		['state', "That didn't go through — try again."],
		['xsts', 'Xbox sign-in failed (XErr 0)']
	])('kind %s shows the back-end message unchanged, without a console line', (kind, message) => {
		const log = vi.spyOn(console, 'error').mockImplementation(() => {});
		expect(errorText({ kind, message })).toBe(message);
		expect(normalizeError({ kind, message }).kind).toBe(kind);
		expect(log).not.toHaveBeenCalled();
	});

	it.each([
		[2148916227, 'This Xbox account is banned from Xbox Live.'],
		[2148916233, 'No Xbox profile yet — sign in once at xbox.com, then retry.'],
		[2148916235, "Xbox Live isn't available in this account's region."],
		[2148916236, 'This account needs adult verification (South Korea).'],
		[2148916237, 'This account needs adult verification (South Korea).'],
		[
			2148916238,
			'Child account — an adult must add it to a Microsoft family (family.microsoft.com) first.'
		],
		[2148916239, 'Xbox sign-in was refused for this account.'],
		[1, 'Xbox sign-in was refused for this account.']
	])('xsts with XErr %d reads as its sentence', (xerr, sentence) => {
		const failure = { kind: 'xsts', message: `Xbox sign-in failed (XErr ${xerr})`, xerr };
		expect(xerrText(xerr)).toBe(sentence);
		expect(errorText(failure)).toBe(sentence);
		const n = normalizeError(failure);
		expect(n.message).toBe(sentence);
		expect(n.xerr).toBe(xerr);
		expect(n.detail).toBe(failure.message);
	});

	it.each([
		['a shell refusal string', 'Command dev_play not found'],
		['an object without a message', { kind: 'http' }],
		['an empty message', { kind: 'state', message: '' }],
		['null', null],
		['undefined', undefined],
		['a number', 42],
		['an error without a message', new Error('')]
	])('%s reads as the unknown failure', (_, value) => {
		const log = vi.spyOn(console, 'error').mockImplementation(() => {});
		const n = normalizeError(value);
		expect(n.kind).toBe('unknown');
		expect(n.message).toBe(UNKNOWN_FAILURE);
		expect(errorText(value)).toBe('Something went wrong — try again.');
		expect(log).toHaveBeenCalledWith('[ostrel] unknown:', value);
	});

	it.each([
		['an Error of the page', new Error("That isn't a readable image.")],
		['a script error', new TypeError('Cannot read properties of undefined')],
		['an object with a message and no kind', { message: 'The template couldn\'t be drawn.' }]
	])('%s keeps its message, without a console line', (_, value) => {
		const log = vi.spyOn(console, 'error').mockImplementation(() => {});
		const n = normalizeError(value);
		expect(n.kind).toBe('unknown');
		expect(n.message).toBe(value.message);
		expect(errorText(value)).toBe(value.message);
		expect(log).not.toHaveBeenCalled();
	});

	it('keeps the text of a refusal as the detail', () => {
		vi.spyOn(console, 'error').mockImplementation(() => {});
		expect(normalizeError('Command dev_play not found').detail).toBe('Command dev_play not found');
	});

	it('a normalized failure passes through again unchanged and unlogged', () => {
		const log = vi.spyOn(console, 'error').mockImplementation(() => {});
		const n = normalizeError({ kind: 'http', message: 'Network error: x' });
		expect(normalizeError(n)).toBe(n);
		expect(errorText(n)).toBe("Couldn't reach the internet — check your connection.");
		expect(log).toHaveBeenCalledTimes(1);
	});

	it('a command of a part not built yet reads without its internal name', () => {
		const message = 'fps_doctor_run is not available in this build of Ostrel yet.';
		expect(errorText({ kind: 'state', message })).toBe(NOT_BUILT_TEXT);
		expect(NOT_BUILT_TEXT).not.toMatch(/_/);
		// A sentence that merely ends the same way is the back end's own.
		const own = 'Benchmarks are not available in this build of Ostrel yet.';
		expect(errorText({ kind: 'state', message: own })).toBe(own);
	});
});
