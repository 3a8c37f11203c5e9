import assert from 'node:assert/strict';
import { rejectWith, skinPng } from './harness.mjs';

/** A scripted account store: get_accounts follows sign_in, switch_account and sign_out. */
function accountStore(accounts, activeId) {
	const s = { accounts: [...accounts], activeId };
	return {
		s,
		script: {
			get_settings: { usage_stats: false, last_played: null },
			get_accounts: () => ({ accounts: s.accounts, active_id: s.activeId }),
			switch_account: ({ id }) => ((s.activeId = id), null),
			sign_out: ({ id }) => {
				s.accounts = s.accounts.filter((a) => a.id !== id);
				if (s.activeId === id) s.activeId = s.accounts[0]?.id ?? null;
				return null;
			},
			sign_in: () => {
				const acc = { id: 'c3', name: 'Nova' };
				s.accounts.push(acc);
				s.activeId = acc.id;
				return acc;
			}
		}
	};
}

const rows = (page) =>
	page.locator('.menu .menu-row').evaluateAll((els) =>
		els.map((r) => [
			r.querySelector('.pick-name').textContent.trim(),
			r.classList.contains('active'),
			r.querySelector('.out').getAttribute('title')
		])
	);

export default [
	{
		name: 'the switcher lists the accounts and picks another one',
		async run(t) {
			const skin = await skinPng();
			const store = accountStore(
				[
					{ id: 'a1', name: 'Alex' },
					{ id: 'b2', name: 'Steve' }
				],
				'a1'
			);
			const page = await t.open('/', {
				script: { ...store.script, get_skin: ({ id }) => (id === 'a1' ? skin : '') }
			});
			await t.booted();
			const who = page.locator('.who');
			await who.waitFor();
			assert.equal(await who.getAttribute('title'), 'Accounts');
			assert.equal(await who.getAttribute('aria-haspopup'), 'menu');
			assert.equal(await who.getAttribute('aria-expanded'), 'false');
			assert.equal((await page.locator('.who-name').innerText()).trim(), 'Alex');
			await page.locator('.who canvas').waitFor();
			assert.deepEqual(t.callsOf('analytics_context').at(-1).args.account, 'a1');

			await who.click();
			assert.equal(await who.getAttribute('aria-expanded'), 'true');
			await page.getByRole('menu').waitFor();
			assert.deepEqual(await rows(page), [
				['Alex', true, 'Sign out Alex'],
				['Steve', false, 'Sign out Steve']
			]);
			// A skin that is not there leaves an empty slot.
			assert.equal(await page.locator('.menu-row').nth(1).locator('canvas').count(), 0);
			assert.equal(await page.locator('.menu-row').nth(1).locator('.av-slot').count(), 1);
			assert.equal(await page.locator('.menu-row.active svg').count(), 2, 'check mark and sign-out icon');
			assert.equal(await page.getByRole('menuitem', { name: 'Add account' }).count(), 1);

			// Picking the active account sends nothing but closes the menu.
			await page.getByRole('menuitem', { name: 'Alex' }).click();
			await page.locator('.menu').waitFor({ state: 'detached' });
			assert.equal(t.callsOf('switch_account').length, 0);

			await who.click();
			await page.getByRole('menuitem', { name: 'Steve' }).click();
			await page.locator('.menu').waitFor({ state: 'detached' });
			await t.until(() => t.callsOf('switch_account').length === 1, 'switch_account');
			assert.deepEqual(t.callsOf('switch_account')[0].args, { id: 'b2' });
			await page.locator('.who-name', { hasText: 'Steve' }).waitFor();
		}
	},
	{
		name: 'Add account starts sign_in and toasts the new name',
		async run(t) {
			const store = accountStore([{ id: 'a1', name: 'Alex' }], 'a1');
			const page = await t.open('/', { script: store.script });
			await t.booted();
			await page.locator('.who').click();
			await page.getByRole('menuitem', { name: 'Add account' }).click();
			await page.locator('.menu').waitFor({ state: 'detached' });
			const toast = await t.toast('Signed in as Nova');
			assert.equal(await toast.getAttribute('data-kind'), 'success');
			assert.deepEqual(t.callsOf('sign_in').map((c) => c.args), [{}]);
			await page.locator('.who-name', { hasText: 'Nova' }).waitFor();
			await page.locator('.who').click();
			assert.deepEqual((await rows(page)).map((r) => r[0]), ['Alex', 'Nova']);
		}
	},
	{
		name: 'Sign out keeps the menu open, follows the list and removes the switcher with the last account',
		async run(t) {
			const store = accountStore(
				[
					{ id: 'a1', name: 'Alex' },
					{ id: 'b2', name: 'Steve' }
				],
				'a1'
			);
			const page = await t.open('/', { script: store.script });
			await t.booted();
			await page.locator('.who').click();
			await page.getByRole('button', { name: 'Sign out Alex' }).click();
			await t.until(() => t.callsOf('sign_out').length === 1, 'sign_out');
			assert.deepEqual(t.callsOf('sign_out')[0].args, { id: 'a1' });
			await t.until(async () => (await rows(page)).length === 1, 'the rows to follow');
			assert.deepEqual(await rows(page), [['Steve', true, 'Sign out Steve']]);
			assert.equal(await page.locator('.menu').count(), 1, 'the menu stays open');
			await page.getByRole('button', { name: 'Sign out Steve' }).click();
			await page.locator('.switcher').waitFor({ state: 'detached' });
			assert.equal(await page.locator('.tab-btn').count(), 5);
		}
	},
	{
		name: 'a click outside or Escape closes the menu; no active account reads "Accounts"',
		async run(t) {
			const store = accountStore([{ id: 'a1', name: 'Alex' }], null);
			const page = await t.open('/', { script: store.script });
			await t.booted();
			assert.equal((await page.locator('.who-name').innerText()).trim(), 'Accounts');
			assert.equal(await page.locator('.who canvas, .who .skeleton').count(), 0);
			await page.locator('.who').click();
			await page.locator('.menu').waitFor();
			await page.mouse.click(600, 400);
			await page.locator('.menu').waitFor({ state: 'detached' });
			await page.locator('.who').click();
			await page.locator('.menu').waitFor();
			await page.keyboard.press('Escape');
			await page.locator('.menu').waitFor({ state: 'detached' });
			// A failed switch reaches the player as a toast.
			store.script.switch_account = rejectWith({ kind: 'auth', message: 'That account needs a fresh sign-in.' });
			t.script.switch_account = store.script.switch_account;
			await page.locator('.who').click();
			await page.getByRole('menuitem', { name: 'Alex' }).click();
			await t.toast('That account needs a fresh sign-in.');
		}
	}
];
