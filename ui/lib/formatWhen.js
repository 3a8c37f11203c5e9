// Display text for a point in time: "Today 14:05", "Yesterday 09:30" (days counted in UTC), or
// the locale's date ("12 Mar 2026") or, with style "full", its full date and time.

const DAY_MS = 86400000;

/**
 * @param {number} value Unix seconds with unit "s", milliseconds otherwise
 * @param {{unit?: string, relativeDays?: boolean, style?: string}} [options]
 * @param {number} [now] the current time in milliseconds (tests)
 */
export function formatWhen(value, options = {}, now = Date.now()) {
	if (typeof value !== 'number' || !Number.isFinite(value)) return '';
	const ms = options.unit === 's' ? value * 1000 : value;
	const date = new Date(ms);
	if (Number.isNaN(date.getTime())) return '';
	if (options.relativeDays) {
		const day = Math.floor(ms / DAY_MS);
		const today = Math.floor(now / DAY_MS);
		const time = date.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' });
		if (day === today) return `Today ${time}`;
		if (day === today - 1) return `Yesterday ${time}`;
	}
	if (options.style === 'full') return date.toLocaleString(undefined, { dateStyle: 'full', timeStyle: 'short' });
	return date.toLocaleDateString(undefined, { day: '2-digit', month: 'short', year: 'numeric' });
}
