// The page's date text: "Today 14:05", "Yesterday 09:30", or the locale's date (and time).

const DAY_MS = 86400000;

export function formatWhen(value, { unit, relativeDays = false, style } = {}) {
	const n = Number(value);
	if (value === null || value === undefined || value === '' || !Number.isFinite(n)) return '';
	const ms = unit === 's' ? n * 1000 : n;
	const d = new Date(ms);
	if (Number.isNaN(d.getTime())) return '';
	if (relativeDays) {
		const day = Math.floor(ms / DAY_MS);
		const today = Math.floor(Date.now() / DAY_MS);
		const time = () => d.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' });
		if (day === today) return `Today ${time()}`;
		if (day === today - 1) return `Yesterday ${time()}`;
	}
	if (style === 'full') return d.toLocaleString();
	return d.toLocaleDateString(undefined, { day: '2-digit', month: 'short', year: 'numeric' });
}
