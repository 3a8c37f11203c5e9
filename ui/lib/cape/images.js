// Files, Base64 text and data URLs as the skin and cape code passes images around.

const SLICE = 32768;

/** Base64 of a file's (or blob's) bytes, built in slices so large files don't overflow a call. */
export async function fileBase64(file) {
	const bytes = new Uint8Array(await file.arrayBuffer());
	let bin = '';
	for (let i = 0; i < bytes.length; i += SLICE) {
		bin += String.fromCharCode.apply(null, bytes.subarray(i, i + SLICE));
	}
	return btoa(bin);
}

/** The Base64 part of a data URL; any other text unchanged. */
export function stripDataUrl(text) {
	const s = String(text ?? '');
	if (s.startsWith('data:')) {
		const comma = s.indexOf(',');
		if (comma >= 0) return s.slice(comma + 1);
	}
	return s;
}

/** A data URL for Base64 PNG text; a data URL unchanged. */
export function toDataUrl(text) {
	const s = String(text ?? '');
	return s.startsWith('data:') ? s : `data:image/png;base64,${s}`;
}

/** The decoded size of Base64 text (of its Base64 part). */
export function base64Size(text) {
	const s = stripDataUrl(text);
	let n = Math.floor((s.length * 3) / 4);
	if (s.endsWith('==')) n -= 2;
	else if (s.endsWith('=')) n -= 1;
	return n;
}

/** A loaded image element for Base64 or a data URL. */
export function loadImage(text) {
	return new Promise((resolve, reject) => {
		const img = new Image();
		img.onload = () => resolve(img);
		img.onerror = () => reject(new Error("That isn't a readable image."));
		img.src = toDataUrl(text);
	});
}

/** The last component of a path, split at both kinds of separator. */
export function baseName(p) {
	const parts = String(p ?? '').split(/[\\/]/);
	return parts[parts.length - 1] ?? '';
}
