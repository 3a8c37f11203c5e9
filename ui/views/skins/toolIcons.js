// The 16×16 line icons of the cape editor's tool rail and nudge buttons (SVG path data).
export const TOOL_ICONS = {
	pen: ['M3 13l1-3.5L10.5 3a1.4 1.4 0 0 1 2 2L6 11.5z', 'M9.5 4l2.5 2.5'],
	eraser: ['M6 13h7', 'M2.8 9.7l5.9-5.9a1.5 1.5 0 0 1 2.1 0l1.4 1.4a1.5 1.5 0 0 1 0 2.1L7 12.5H5.6z', 'M5.5 7l3.5 3.5'],
	fill: ['M3 8l5-5 5 5-5 5z', 'M3 8h10', 'M14 11.5c0 .8-.5 1.5-1 1.5s-1-.7-1-1.5.5-1.5 1-2.3c.5.8 1 1.5 1 2.3z'],
	picker: ['M9.5 3.5l3 3', 'M11 2a1.4 1.4 0 0 1 2 2l-1.5 1.5-2-2z', 'M9.5 5.5L4 11v2h2l5.5-5.5'],
	line: ['M3 13L13 3'],
	rect: ['M3 4h10v8H3z'],
	rectfill: ['M3 4h10v8H3z', 'M5 6h6M5 8h6M5 10h6'],
	move: ['M8 2v12M2 8h12', 'M6 4l2-2 2 2M6 12l2 2 2-2M4 6L2 8l2 2M12 6l2 2-2 2'],
	select: ['M3 5V3h2M7 3h2M11 3h2v2M13 7v2M13 11v2h-2M9 13H7M5 13H3v-2M3 9V7'],
	mirror: ['M8 2v12', 'M6 4L2 8l4 4z', 'M10 4l4 4-4 4'],
	flipH: ['M8 2v12', 'M5.5 5L3 8l2.5 3', 'M10.5 5L13 8l-2.5 3', 'M3 8h3M10 8h3'],
	flipV: ['M2 8h12', 'M5 5.5L8 3l3 2.5', 'M5 10.5L8 13l3-2.5', 'M8 3v3M8 10v3'],
	clear: ['M3 4.5h10', 'M6.5 4.5V3h3v1.5', 'M4.5 4.5l.7 8.5h5.6l.7-8.5'],
	arrowLeft: ['M10 3.5L5.5 8l4.5 4.5'],
	arrowRight: ['M6 3.5l4.5 4.5L6 12.5'],
	arrowUp: ['M3.5 10L8 5.5l4.5 4.5'],
	arrowDown: ['M3.5 6L8 10.5 12.5 6']
};
