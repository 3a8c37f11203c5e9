// The holder of one view's armed key: a second press within 5 s confirms.

export const ARM_MS = 5000;

export function createArming(onchange = () => {}) {
	let held = '';
	let timer = null;

	function stop() {
		if (timer !== null) clearTimeout(timer);
		timer = null;
	}

	return {
		armed(key) {
			return key !== '' && key != null && key === held;
		},
		arm(key) {
			held = key;
			stop();
			timer = setTimeout(() => {
				held = '';
				timer = null;
				onchange(held);
			}, ARM_MS);
			onchange(held);
		},
		disarm() {
			held = '';
			stop();
			onchange(held);
		},
		dispose() {
			stop();
		},
		get key() {
			return held;
		}
	};
}
