import assert from 'node:assert/strict';

const script = { get_accounts: { accounts: [], active_id: null }, get_settings: { usage_stats: true } };

async function motionOf(page) {
	return page.evaluate(() => {
		const probe = document.createElement('div');
		probe.className = 'skeleton';
		document.body.appendChild(probe);
		const after = getComputedStyle(probe, '::after');
		const out = {
			pill: getComputedStyle(document.querySelector('.tab-pill')).transitionDuration,
			tab: getComputedStyle(document.querySelector('.tab-btn')).transitionDuration,
			sweep: [after.animationDuration, after.animationIterationCount]
		};
		probe.remove();
		return out;
	});
}

/**
 * Clicks a tab and answers how the pages stood at the render that showed its view: a
 * MutationObserver runs right after it, before any timer could settle the pages. Visibility is
 * read two frames later: with reduced motion every property, visibility too, still takes a
 * 0.01 ms transition, so at the render itself it reads the old value.
 */
async function switchTo(page, view) {
	await page.evaluate((view) => {
		const stack = document.querySelector('.view-stack');
		window.__viewSwitch = new Promise((resolve) => {
			const seen = new MutationObserver(() => {
				const shown = stack.querySelector(`.t-page[data-view="${view}"]`);
				if (!shown || shown.classList.contains('idle')) return;
				seen.disconnect();
				const leaving = stack.querySelector('.t-page.leaving');
				const style = getComputedStyle(shown);
				const atRender = {
					entering: stack.querySelector('.t-page.entering')?.dataset.view,
					leaving: leaving?.dataset.view,
					leavingCount: stack.querySelectorAll('.t-page.leaving').length,
					animation: style.animationName,
					duration: style.animationDuration,
					pointer: leaving && getComputedStyle(leaving).pointerEvents
				};
				// A view that mounts heavy content can hold the first frames; a few more are allowed
				// before the visible pages are read.
				const visible = () =>
					[...stack.querySelectorAll('.t-page')]
						.filter((e) => getComputedStyle(e).visibility !== 'hidden')
						.map((e) => e.dataset.view);
				let frames = 0;
				const read = () => {
					const v = visible();
					if ((v.length === 1 && frames >= 2) || frames >= 30) resolve({ ...atRender, visible: v });
					else {
						frames++;
						requestAnimationFrame(read);
					}
				};
				requestAnimationFrame(read);
			});
			seen.observe(stack, { subtree: true, attributes: true, attributeFilter: ['class'] });
		});
	}, view);
	await page.locator(`.tab-btn[data-tab-id="${view}"]`).click();
	return page.evaluate(() => window.__viewSwitch);
}

export default [
	{
		name: 'with reduced motion every transition is cut and the views do not slide',
		async run(t) {
			const page = await t.open('/', { script, reducedMotion: 'reduce' });
			await t.booted();
			await page.locator('.tab-pill.moving').waitFor({ state: 'attached' });
			assert.deepEqual(await motionOf(page), {
				pill: '1e-05s',
				tab: '1e-05s',
				sweep: ['1e-05s', '1']
			});
			const after = await switchTo(page, 'settings');
			assert.deepEqual(
				{ leaving: after.leavingCount, animation: after.animation, visible: after.visible },
				{ leaving: 0, animation: 'none', visible: ['settings'] }
			);
		}
	},
	{
		name: 'without the preference the pill slides and the views cross-fade',
		async run(t) {
			const page = await t.open('/', { script });
			await t.booted();
			await page.locator('.tab-pill.moving').waitFor({ state: 'attached' });
			const m = await motionOf(page);
			assert.equal(m.pill, '0.2s, 0.2s');
			assert.deepEqual(m.sweep, ['1.6s', 'infinite']);
			const during = await switchTo(page, 'mods');
			assert.equal(during.entering, 'mods');
			assert.equal(during.leaving, 'play');
			assert.match(during.animation, /page-in/);
			assert.equal(during.duration, '0.2s');
			assert.equal(during.pointer, 'none');
			await page.waitForFunction(() => !document.querySelector('.t-page.leaving, .t-page.entering'));
		}
	},
	{
		name: 'keyboard focus shows the outline; a mouse click does not',
		async run(t) {
			const page = await t.open('/', { script });
			await t.booted();
			const outline = () =>
				page.evaluate(() => {
					const el = document.activeElement;
					const s = getComputedStyle(el);
					return {
						id: el.dataset?.tabId ?? el.getAttribute('aria-label'),
						style: s.outlineStyle,
						width: s.outlineWidth,
						color: s.outlineColor,
						offset: s.outlineOffset
					};
				});
			await page.locator('.tab-btn[data-tab-id="mods"]').click();
			assert.equal((await outline()).style, 'none');
			await page.keyboard.press('Tab');
			const focused = await outline();
			assert.equal(focused.id, 'screenshots');
			assert.deepEqual(
				{ style: focused.style, width: focused.width, color: focused.color, offset: focused.offset },
				{ style: 'solid', width: '2px', color: 'rgba(255, 255, 255, 0.5)', offset: '2px' }
			);
			await page.keyboard.press('Enter');
			await page.locator('.tab-btn[data-tab-id="screenshots"][data-active="true"]').waitFor();
			// The window buttons take keyboard focus too.
			for (let i = 0; i < 8; i++) {
				await page.keyboard.press('Tab');
				if ((await outline()).id === 'Minimize') break;
			}
			const button = await outline();
			assert.equal(button.id, 'Minimize');
			assert.equal(button.style, 'solid');
		}
	}
];
