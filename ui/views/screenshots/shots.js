// The Screenshots view's rules that do not need the page: the drop tabs, Shift ranges, where a
// saved copy goes, stepping with wrap-around, the caption sizes and the crop's minimum.

export const PAGE = 60;
export const THUMB_BOUND = 300;
export const TILE_MARGIN = '400px 0px';
export const SENTINEL_MARGIN = '600px 0px';
export const MIN_CROP = 12;

export const TEXT_SIZES = [
	{ id: 's', label: 'S', scale: 0.035 },
	{ id: 'm', label: 'M', scale: 0.055 },
	{ id: 'l', label: 'L', scale: 0.085 }
];

export function textScale(id) {
	return (TEXT_SIZES.find((s) => s.id === id) ?? TEXT_SIZES[1]).scale;
}

/** Compares dotted version ids number by number ("26.10" after "26.9"); other parts as text. */
export function compareVersions(a, b) {
	const pa = String(a).split('.');
	const pb = String(b).split('.');
	for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
		if (i >= pa.length) return -1;
		if (i >= pb.length) return 1;
		const na = /^\d+$/.test(pa[i]) ? Number(pa[i]) : NaN;
		const nb = /^\d+$/.test(pb[i]) ? Number(pb[i]) : NaN;
		if (!Number.isNaN(na) && !Number.isNaN(nb)) {
			if (na !== nb) return na < nb ? -1 : 1;
		} else if (pa[i] !== pb[i]) {
			return pa[i] < pb[i] ? -1 : 1;
		}
	}
	return 0;
}

/** The drop tabs: each drop id once, newest version first. */
export function dropList(entries) {
	return [...new Set(entries.map((e) => e.drop_id))].sort(compareVersions).reverse();
}

/**
 * A check button's click: toggles one entry, or with Shift and a remembered index sets every
 * entry between the two (both included) to the negation of the clicked entry's state.
 * Returns the new selection map.
 */
export function toggleSelection(selected, shots, index, last, shift) {
	const next = { ...selected };
	const path = shots[index].path;
	if (shift && last >= 0 && last < shots.length) {
		const value = !selected[path];
		const [lo, hi] = last < index ? [last, index] : [index, last];
		for (let i = lo; i <= hi; i++) {
			if (value) next[shots[i].path] = true;
			else delete next[shots[i].path];
		}
	} else if (next[path]) {
		delete next[path];
	} else {
		next[path] = true;
	}
	return next;
}

/** The list after a saved copy arrived, with the open entry's new index (or null). */
export function placeSaved(shots, entry, openPath) {
	const list = [entry, ...shots.filter((s) => s.path !== entry.path)];
	list.sort((a, b) => b.modified - a.modified || b.name.localeCompare(a.name));
	const open = openPath == null ? null : list.findIndex((s) => s.path === openPath);
	return { list, open: open == null || open < 0 ? null : open };
}

/** The index after a step of ±1, wrapping at both ends. */
export function stepIndex(index, step, count) {
	return (index + step + count) % count;
}

/** The rectangle spanned by two points, or null when a side is under the minimum. */
export function cropRect(a, b) {
	const rect = { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), w: Math.abs(a.x - b.x), h: Math.abs(a.y - b.y) };
	return rect;
}

export function settleCrop(rect) {
	return rect && rect.w >= MIN_CROP && rect.h >= MIN_CROP ? rect : null;
}

/** Whether the edit state holds an edit worth saving. */
export function hasEdit({ crop, caption, textPos }) {
	return crop != null || (caption.trim() !== '' && textPos != null);
}

/** Draws the caption centred on its point, less the offset; nothing without text or a point. */
export function drawCaption(ctx, { caption, textPos, size }, imageHeight, offset = { x: 0, y: 0 }) {
	if (!caption.trim() || !textPos) return;
	const px = Math.max(10, Math.round((imageHeight || 1080) * textScale(size)));
	ctx.save();
	ctx.font = `600 ${px}px Inter, system-ui, sans-serif`;
	ctx.textAlign = 'center';
	ctx.textBaseline = 'middle';
	ctx.fillStyle = '#ffffff';
	ctx.shadowColor = 'rgba(0, 0, 0, 0.85)';
	ctx.shadowBlur = 0.45 * px;
	ctx.shadowOffsetX = 0;
	ctx.shadowOffsetY = 0.06 * px;
	ctx.fillText(caption, textPos.x - offset.x, textPos.y - offset.y);
	ctx.restore();
}

/** The edited PNG as Base64 (no data-URL prefix); throws the sentence of what failed. */
export async function exportEdit(img, edit, doc = document) {
	const src = edit.crop ?? { x: 0, y: 0, w: img.naturalWidth, h: img.naturalHeight };
	const canvas = doc.createElement('canvas');
	canvas.width = Math.max(1, Math.round(src.w));
	canvas.height = Math.max(1, Math.round(src.h));
	const ctx = canvas.getContext('2d');
	if (!ctx) throw 'This machine has no 2D canvas.';
	ctx.drawImage(img, src.x, src.y, src.w, src.h, 0, 0, src.w, src.h);
	drawCaption(ctx, edit, img.naturalHeight, { x: src.x, y: src.y });
	const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
	if (!blob) throw "Couldn't export the edited image.";
	const url = await new Promise((resolve, reject) => {
		const reader = new FileReader();
		reader.onload = () => resolve(String(reader.result));
		reader.onerror = () => reject("Couldn't read the edited image.");
		reader.readAsDataURL(blob);
	}).catch((e) => {
		throw e;
	});
	return url.slice(url.indexOf(',') + 1);
}
