// Front views of a skin and the back face of a cape, pixel for pixel, as plain drawing steps.

/**
 * The copies that make the front view of a skin on a 16×32 canvas, in drawing order (layers
 * last, so they cover the faces): [sx, sy, w, h, dx, dy, mirrored].
 */
export function skinFrontCopies(legacy, variant) {
	const a = variant === 'slim' ? 3 : 4;
	const out = [
		[8, 8, 8, 8, 4, 0, false],
		[20, 20, 8, 12, 4, 8, false],
		[44, 20, a, 12, 4 - a, 8, false],
		legacy ? [44, 20, a, 12, 12, 8, true] : [36, 52, a, 12, 12, 8, false],
		[4, 20, 4, 12, 4, 20, false],
		legacy ? [4, 20, 4, 12, 8, 20, true] : [20, 52, 4, 12, 8, 20, false],
		[40, 8, 8, 8, 4, 0, false]
	];
	if (!legacy) {
		out.push(
			[20, 36, 8, 12, 4, 8, false],
			[44, 36, a, 12, 4 - a, 8, false],
			[52, 52, a, 12, 12, 8, false],
			[4, 36, 4, 12, 4, 20, false],
			[4, 52, 4, 12, 8, 20, false]
		);
	}
	return out;
}

/** Draws the front view of a loaded skin image onto a 16×32 2D context. */
export function drawSkinFront(g, img, variant) {
	const legacy = img.height < 64;
	g.imageSmoothingEnabled = false;
	g.clearRect(0, 0, 16, 32);
	for (const [sx, sy, w, h, dx, dy, mirrored] of skinFrontCopies(legacy, variant)) {
		if (mirrored) {
			g.save();
			g.translate(dx + w, dy);
			g.scale(-1, 1);
			g.drawImage(img, sx, sy, w, h, 0, 0, w, h);
			g.restore();
		} else {
			g.drawImage(img, sx, sy, w, h, dx, dy, w, h);
		}
	}
}

/** Draws the back face of a loaded cape sheet onto a 10×16 2D context. */
export function drawCapeBack(g, img) {
	const f = img.width / 64;
	g.imageSmoothingEnabled = false;
	g.clearRect(0, 0, 10, 16);
	g.drawImage(img, f, f, 10 * f, 16 * f, 0, 0, 10, 16);
}
