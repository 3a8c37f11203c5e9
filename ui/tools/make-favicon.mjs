// Draws static/favicon.png: the logo mark in white on a near-black disc with a thin
// lighter rim, 256×256 RGBA. Run with node when the mark changes.
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const N = 256;
const SS = 4; // samples per axis
const centre = N / 2;
const radius = N / 2 - 1;
const rim = 3;
const scale = 1.7; // logo box units to pixels
// The mark "M18 15H82V57H55V41H18ZM18 57H54V85H18Z" as rectangles in its 100×100 box.
const rects = [
	[18, 15, 82, 41],
	[55, 41, 82, 57],
	[18, 57, 54, 85]
];

function inMark(x, y) {
	const u = (x - centre) / scale + 50;
	const v = (y - centre) / scale + 50;
	return rects.some(([x0, y0, x1, y1]) => u >= x0 && u < x1 && v >= y0 && v < y1);
}

const px = Buffer.alloc(N * N * 4);
for (let y = 0; y < N; y++) {
	for (let x = 0; x < N; x++) {
		let r = 0, g = 0, b = 0, a = 0;
		for (let sy = 0; sy < SS; sy++) {
			for (let sx = 0; sx < SS; sx++) {
				const fx = x + (sx + 0.5) / SS;
				const fy = y + (sy + 0.5) / SS;
				const d = Math.hypot(fx - centre, fy - centre);
				if (d > radius) continue;
				let c = d > radius - rim ? 46 : 10;
				if (inMark(fx, fy)) c = 245;
				r += c; g += c; b += c + (c === 245 ? 1 : 0); a += 255;
			}
		}
		const n = SS * SS;
		const i = (y * N + x) * 4;
		const cov = a / 255;
		px[i] = cov ? Math.round(r / cov) : 0;
		px[i + 1] = cov ? Math.round(g / cov) : 0;
		px[i + 2] = cov ? Math.round(b / cov) : 0;
		px[i + 3] = Math.round(a / n);
	}
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
	let c = n;
	for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
	return c >>> 0;
});
const crc = (buf) => {
	let c = 0xffffffff;
	for (const byte of buf) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
	return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
	const len = Buffer.alloc(4);
	len.writeUInt32BE(data.length);
	const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
	const sum = Buffer.alloc(4);
	sum.writeUInt32BE(crc(body));
	return Buffer.concat([len, body, sum]);
};
const ihdr = Buffer.alloc(13);
ihdr.writeUInt32BE(N, 0);
ihdr.writeUInt32BE(N, 4);
ihdr[8] = 8; // bit depth
ihdr[9] = 6; // RGBA
const raw = Buffer.alloc((N * 4 + 1) * N);
for (let y = 0; y < N; y++) px.copy(raw, y * (N * 4 + 1) + 1, y * N * 4, (y + 1) * N * 4);
const png = Buffer.concat([
	Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
	chunk('IHDR', ihdr),
	chunk('IDAT', deflateSync(raw, { level: 9 })),
	chunk('IEND', Buffer.alloc(0))
]);
writeFileSync(new URL('../static/favicon.png', import.meta.url), png);
console.log(`favicon.png: ${png.length} bytes`);
