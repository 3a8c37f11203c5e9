// The sentences that name a gallery cape's owner. The service may list a cape whose owner has no
// name (an empty or blank string): those sentences then speak of "this cape" instead of leaving
// a bare "'s" behind.

/** The owner's name as it is shown, or '' when there is none to show. */
function owner(name) {
	return typeof name === 'string' ? name.trim() : '';
}

/** The tooltip of a gallery tile's face button. */
export function tryOnText(name) {
	const n = owner(name);
	return n ? `Try ${n}'s cape on the model` : 'Try this cape on the model';
}

/** The alternative text of a gallery tile's thumbnail. */
export function thumbAlt(name) {
	const n = owner(name);
	return n ? `Cape by ${n}` : 'A shared cape';
}

/** The stage label while a gallery cape is tried on. */
export function previewLabel(name) {
	const n = owner(name);
	return n ? `${n}'s cape — preview` : 'Shared cape — preview';
}

/** The toast after a gallery cape was adopted. */
export function wearingText(name) {
	const n = owner(name);
	return n ? `You're wearing ${n}'s cape now.` : "You're wearing this cape now.";
}
