// The texture the 3D model wears while the account has no skin of its own (it wears the game's
// default, which the launcher doesn't carry): plain faces in the 64×64 skin layout, so the
// player still sees a body under the name tag.

const SKIN = '#c2946e';
const HAIR = '#3b2a1f';
const SHIRT = '#2f7f86';
const TROUSERS = '#2f3a66';
const EYES = '#2a2f4a';

// [x, y, width, height, colour] on the base layer, in drawing order.
export const STAND_IN_REGIONS = [
	[0, 0, 32, 16, SKIN], // head
	[8, 0, 8, 8, HAIR], // its top
	[24, 8, 8, 8, HAIR], // its back
	[0, 8, 8, 2, HAIR],
	[16, 8, 8, 2, HAIR],
	[8, 8, 8, 2, HAIR], // fringe over the face
	[9, 12, 2, 1, EYES],
	[13, 12, 2, 1, EYES],
	[16, 16, 24, 16, SHIRT], // body
	[40, 16, 16, 16, SKIN], // right arm
	[32, 48, 16, 16, SKIN], // left arm
	[40, 20, 16, 4, SHIRT], // short sleeves
	[32, 52, 16, 4, SHIRT],
	[0, 16, 16, 16, TROUSERS], // right leg
	[16, 48, 16, 16, TROUSERS] // left leg
];

let made = null;

/** A canvas with the stand-in skin, made once per page. */
export function standInSkin() {
	if (made) return made;
	const c = document.createElement('canvas');
	c.width = 64;
	c.height = 64;
	const g = c.getContext('2d');
	for (const [x, y, w, h, colour] of STAND_IN_REGIONS) {
		g.fillStyle = colour;
		g.fillRect(x, y, w, h);
	}
	made = c;
	return c;
}
