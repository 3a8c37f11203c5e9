import assert from 'node:assert/strict';
import { rejectWith } from './harness.mjs';

const CASES = [
	[{ kind: 'http', message: 'Network error: connection refused' }, "Couldn't reach the internet — check your connection."],
	[{ kind: 'io', message: 'I/O error: permission denied' }, "Ostrel couldn't read a file it needs."],
	[{ kind: 'json', message: 'Invalid data: unexpected end' }, 'A file Ostrel needs is damaged — press Play to rebuild it.'],
	[{ kind: 'checksum', message: 'Checksum mismatch for a.jar: expected 1, got 2' }, 'A download arrived damaged — press Play again to fetch it fresh.'],
	[{ kind: 'auth', message: 'The sign-in window was closed.' }, 'The sign-in window was closed.'],
	[{ kind: 'xsts', message: 'Xbox sign-in failed (XErr 2148916233)', xerr: 2148916233 }, 'No Xbox profile yet — sign in once at xbox.com, then retry.'],
	[{ kind: 'xsts', message: 'Xbox sign-in failed (XErr 2148916238)', xerr: 2148916238 }, 'Child account — an adult must add it to a Microsoft family (family.microsoft.com) first.'],
	[{ kind: 'xsts', message: 'Xbox sign-in failed (XErr 1)', xerr: 1 }, 'Xbox sign-in was refused for this account.'],
	[{ kind: 'no_profile', message: 'This Microsoft account has no Minecraft: Java Edition profile.' }, 'This Microsoft account has no Minecraft: Java Edition profile.'],
	[{ kind: 'state', message: "That didn't go through — try again." }, "That didn't go through — try again."],
	['Command sign_in not found', 'Something went wrong — try again.']
];

export default [
	{
		name: 'each rejected kind reaches the player as its toast sentence',
		async run(t) {
			let next = null;
			const page = await t.open('/', {
				script: {
					get_settings: { usage_stats: false },
					get_accounts: { accounts: [{ id: 'a1', name: 'Alex' }], active_id: 'a1' },
					sign_in: () => rejectWith(next)
				}
			});
			await t.booted();
			for (const [failure, sentence] of CASES) {
				next = failure;
				await page.locator('.who').click();
				await page.getByRole('menuitem', { name: 'Add account' }).click();
				const toast = await t.toast(sentence);
				assert.equal(await toast.getAttribute('data-kind'), 'error');
				assert.equal(await toast.locator('.dot').count(), 1);
				await toast.click();
				await toast.waitFor({ state: 'detached' });
			}
			assert.equal(t.callsOf('sign_in').length, CASES.length);
			// The replaced kinds and the unknown failure go to the console; the others do not.
			const logged = t.consoleErrors.filter((l) => l.startsWith('[ostrel] '));
			assert.ok(logged.some((l) => l === '[ostrel] http: Network error: connection refused'));
			assert.ok(logged.some((l) => l.startsWith('[ostrel] unknown:')));
			assert.ok(!logged.some((l) => l.startsWith('[ostrel] auth')));
		}
	},
	{
		name: "the server's own refusal of an unknown command reads as the unknown failure",
		async run(t) {
			const page = await t.open('/', {
				script: {
					get_settings: { usage_stats: false },
					get_accounts: { accounts: [{ id: 'a1', name: 'Alex' }], active_id: 'a1' },
					// The click's call goes to the server under a name it does not know.
					sign_in: { continueTo: 'dev_play' }
				}
			});
			await t.booted();
			await page.locator('.who').click();
			await page.getByRole('menuitem', { name: 'Add account' }).click();
			await t.toast('Something went wrong — try again.');
			assert.ok(t.consoleErrors.some((l) => l.startsWith('[ostrel] unknown:') && l.includes('dev_play')));
		}
	},
	{
		name: 'failed boot reads show their toasts and the frame still comes up',
		async run(t) {
			const page = await t.open('/', {
				script: {
					get_accounts: rejectWith({ kind: 'io', message: 'I/O error: locked' }),
					get_settings: rejectWith({ kind: 'json', message: 'Invalid data: settings.json' }),
					get_versions: rejectWith({ kind: 'http', message: 'Network error: offline' }),
					check_update: rejectWith({ kind: 'http', message: 'Network error: offline' })
				}
			});
			await t.booted();
			await t.toast('A file Ostrel needs is damaged — press Play to rebuild it.');
			await t.toast("Couldn't reach the internet — check your connection.");
			// get_accounts and check_update fail silently.
			assert.equal(await page.locator('.toasts .toast').count(), 2);
			assert.equal(await page.locator('.switcher').count(), 0);
		}
	}
];
